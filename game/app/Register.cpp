#include "game/app/Register.h"

#include "engine/core/ResetRegistry.h"
#include "engine/data/TypeRegistry.h"
#include "game/app/AppLinks.h"
#include "game/app/GameSettings.h"
#include "game/app/HelperFunctions.h"
#include "game/app/LevelManager.h"
#include "game/app/LoadingManager.h"
#include "game/app/MainMenuButtonHandler.h"
#include "game/app/PrefsConstants.h"
#include "game/app/SelectionScreensManager.h"
#include "game/app/SoundManager.h"
#include "game/app/StandInScreen.h"

namespace game {

void registerAppTypes(engine::TypeRegistry& registry) {
    registry.add<GameSettings>();
    registry.add<AppLinks>();
    registry.add<HelperFunctions>();
    registry.add<SoundManager>();
    registry.add<LoadingManager>();
    registry.add<MainMenuButtonHandler>();
    registry.add<LevelManager>();
    registry.add<SelectionScreensManager>();
    registry.add<StandInScreen>();

    // A new world starts as a new process would: nothing cached, no instances.
    engine::ResetRegistry::add([] {
        GameSettings::resetCache();
        AppLinks::resetCache();
        PrefsConstants::reset();
        SoundManager::Instance.reset();
        LevelManager::Instance.reset();
        SelectionScreensManager::Instance.reset();
    });
}

} // namespace game
