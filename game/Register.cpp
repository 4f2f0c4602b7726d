#include "game/Register.h"

#include "game/app/Register.h"
#include "game/feel/Register.h"
#include "game/mission/Register.h"
#include "game/narrative/Register.h"
#include "game/shooter/Bootstraper.h"
#include "game/shooter/Register.h"

namespace game {

void registerGameTypes(engine::TypeRegistry& registry) {
    registerAppTypes(registry);
    registerMissionTypes(registry);
    registerShooterTypes(registry);
    registerFeelTypes(registry);
    registerNarrativeTypes(registry);
}

void onWorldStarted(engine::World&) {
    // The first-person services, before the start-up scene loads.
    Bootstraper::Initialize();
}

} // namespace game
