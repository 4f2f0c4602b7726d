#include "game/mission/Register.h"

#include "engine/core/ResetRegistry.h"
#include "engine/data/TypeRegistry.h"

namespace game {

void registerMissionTypes(engine::TypeRegistry&) {}

} // namespace game
