/*
 * Binds the manager's one field, the shared preset, to reflection.
 */
#include "game/feel/FeelManager.h"

#include "engine/data/Reflection.h"

namespace game {

void FeelManager::describe(engine::TypeBuilder<FeelManager>& t) { t.field("preset", &FeelManager::preset); }

} // namespace game
