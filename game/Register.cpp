#include "game/Register.h"

namespace game {

void registerGameTypes(engine::TypeRegistry&) {}

void onWorldStarted(engine::World&) {}

} // namespace game
