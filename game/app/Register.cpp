#include "game/app/Register.h"

#include "engine/core/ResetRegistry.h"
#include "engine/data/TypeRegistry.h"
#include "game/app/GameSettings.h"
#include "game/app/HelperFunctions.h"
#include "game/app/PrefsConstants.h"

namespace game {

void registerAppTypes(engine::TypeRegistry& registry) {
    registry.add<GameSettings>();
    registry.add<HelperFunctions>();

    engine::ResetRegistry::add([] {
        GameSettings::resetCache();
        PrefsConstants::reset();
    });
}

} // namespace game
