#include "game/shooter/Register.h"

#include "engine/core/ResetRegistry.h"
#include "engine/data/Reflection.h"
#include "game/shooter/AudioManagerService.h"
#include "game/shooter/ServiceLocator.h"
#include "game/shooter/TimeHandler.h"

namespace game {

void registerShooterTypes(engine::TypeRegistry& registry) {
    registry.add<AudioManagerService>();
    registry.add<TimeHandler>();
    // A new world starts without a registry, as a new process would; its start-up makes one.
    static const bool resetAdded = [] {
        engine::ResetRegistry::add([] { ServiceLocator::Reset(); });
        return true;
    }();
    (void)resetAdded;
}

} // namespace game
