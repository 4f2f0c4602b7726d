#include "game/Register.h"

#include "game/app/Register.h"
#include "game/mission/Register.h"

namespace game {

void registerGameTypes(engine::TypeRegistry& registry) {
    registerAppTypes(registry);
    registerMissionTypes(registry);
}

void onWorldStarted(engine::World&) {}

} // namespace game
