/*
 * Makes the app's types known to the engine and arranges for their static state to be cleared.
 * registerAppTypes() adds the records and main screens, then calls registerFrameTypes() for the
 * rest. Each of the two also adds a reset callback for the types it registers, so a type with a
 * static instance or cache needs an entry in both places.
 */
#include "game/app/Register.h"

#include "engine/core/ResetRegistry.h"
#include "engine/data/TypeRegistry.h"
#include "game/app/AnimateText.h"
#include "game/app/AppLinks.h"
#include "game/app/BlackOutFadeInOut.h"
#include "game/app/CoinCounter.h"
#include "game/app/CoinManager.h"
#include "game/app/ExitDialogButtonHandler.h"
#include "game/app/GameBackHandler.h"
#include "game/app/GameCompleteButtonHandler.h"
#include "game/app/GamePlayButtonHandler.h"
#include "game/app/GameSettings.h"
#include "game/app/HelperFunctions.h"
#include "game/app/LevelManager.h"
#include "game/app/LoadingManager.h"
#include "game/app/MainMenuButtonHandler.h"
#include "game/app/PrefsConstants.h"
#include "game/app/RateDialogButtonHandler.h"
#include "game/app/RateUsDialog.h"
#include "game/app/SelectionScreensManager.h"
#include "game/app/SoundManager.h"
#include "game/app/WelcomeBonus.h"
#include "game/app/LinkNotice.h"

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
    registerFrameTypes(registry);

    // A new world starts as a new process would: nothing cached, no instances.
    engine::ResetRegistry::add([] {
        // The scene names are copied from GameSettings, so both are cleared together; otherwise
        // names from the old settings would outlive them. They are copied again on the next use.
        GameSettings::resetCache();
        AppLinks::resetCache();
        PrefsConstants::reset();
        SoundManager::Instance.reset();
        // A static reference is not tied to a world. Without this it would keep its old value
        // until another LevelManager runs awake(), which a scene without one never does.
        LevelManager::Instance.reset();
        SelectionScreensManager::Instance.reset();
    });
}

// The screens around the levels: pause, back key and exit dialog, result screen, coins, welcome
// bonus and rate-us.
void registerFrameTypes(engine::TypeRegistry& registry) {
    registry.add<GamePlayButtonHandler>();
    registry.add<GameCompleteButtonHandler>();
    registry.add<ExitDialogButtonHandler>();
    registry.add<GameBackHandler>();
    registry.add<AnimateText>();
    registry.add<BlackOutFadeInOut>();
    registry.add<CoinCounter>();
    registry.add<CoinManager>();
    registry.add<WelcomeBonus>();
    registry.add<RateUsDialog>();
    registry.add<RateDialogButtonHandler>();
    registry.add<LinkNotice>();

    // Covers just the types above that keep a static instance; RateDialogButtonHandler, for
    // example, has none to clear.
    engine::ResetRegistry::add([] {
        GameBackHandler::Instance.reset();
        CoinManager::Instance.reset();
        RateUsDialog::Instance.reset();
        LinkNotice::Instance.reset();
    });
}

} // namespace game
