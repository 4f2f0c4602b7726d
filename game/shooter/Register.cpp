#include "game/shooter/Register.h"

#include "engine/core/ResetRegistry.h"
#include "engine/data/Reflection.h"
#include "game/shooter/ServiceLocator.h"

namespace game {

void registerShooterTypes(engine::TypeRegistry&) {
    // A new world starts without a registry, as a new process would; its start-up makes one.
    engine::ResetRegistry::add([] { ServiceLocator::Reset(); });
}

} // namespace game
