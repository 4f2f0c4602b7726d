/*
 * Handles the buttons of the selection scene: each handler plays the click and either switches
 * panels, closes the notice or passes a scene name to SceneFlow. Choices reach the next scene
 * through Prefs rather than through this object. start() resets them on arrival, and startFreeMode
 * turns free mode on just before it leaves.
 */
#include "game/app/SelectionScreensManager.h"

#include "engine/data/Reflection.h"
#include "engine/prefs/Prefs.h"
#include "game/app/PrefsConstants.h"
#include "game/app/SceneFlow.h"
#include "game/app/SoundManager.h"

namespace game {

namespace {

// Requires SoundManager::Instance to be set and its start() to have run, because that is where the
// click source is created.
void click() { SoundManager::Instance->playButtonClickSound(); }

} // namespace

void SelectionScreensManager::describe(engine::TypeBuilder<SelectionScreensManager>& t) {
    t.field("levelToUnlockForFreeMode", &SelectionScreensManager::levelToUnlockForFreeMode)
        .field("noticeScreen", &SelectionScreensManager::noticeScreen)
        .field("levelSelectionPanel", &SelectionScreensManager::levelSelectionPanel)
        .field("gameModePanel", &SelectionScreensManager::gameModePanel)
        .method("startGamePlay", &SelectionScreensManager::startGamePlay)
        .method("startFreeMode", &SelectionScreensManager::startFreeMode)
        .method("backToMainMenu", &SelectionScreensManager::backToMainMenu)
        .method("backToGarage", &SelectionScreensManager::backToGarage)
        .method("showLevelSelectionPanel", &SelectionScreensManager::showLevelSelectionPanel)
        .method("showGameModePanel", &SelectionScreensManager::showGameModePanel)
        .method("NoticeOkButton", &SelectionScreensManager::NoticeOkButton);
}

void SelectionScreensManager::awake() { Instance = this; }

void SelectionScreensManager::start() {
    // Both values are stored preferences, so without this reset a choice from an earlier visit
    // would still be in force.
    engine::Prefs::set(PrefsConstants::SELECTED_LEVEL, 0);
    engine::Prefs::set(PrefsConstants::FREE_MODE, 0);
}

void SelectionScreensManager::startGamePlay() {
    click();
    // Writes no mode flag of its own and relies on the 0 that start() stored.
    SceneFlow::changeScene(PrefsConstants::GAMEPLAY_SCENE_NAME());
}

void SelectionScreensManager::startFreeMode() {
    click();
    // With the default of 5, a stored count of 4 shows the notice and returns with the flag
    // untouched, while a count of 5 goes on to the gameplay scene.
    if (engine::Prefs::get(PrefsConstants::UNLOCKED_LEVELS_COUNT) < levelToUnlockForFreeMode) {
        noticeScreen->setActive(true);
        return;
    }
    // Stored before the scene change is requested, so the flag is in place by the time the
    // gameplay scene loads.
    engine::Prefs::set(PrefsConstants::FREE_MODE, 1);
    SceneFlow::changeScene(PrefsConstants::GAMEPLAY_SCENE_NAME());
}

void SelectionScreensManager::backToMainMenu() {
    // The click can come after this call because the load waits for the next frame.
    SceneFlow::changeScene(PrefsConstants::MAIN_MENU_SCENE_NAME());
    click();
}

void SelectionScreensManager::backToGarage() {
    SceneFlow::changeScene(PrefsConstants::GARAGE_SCENE_NAME());
    click();
}

void SelectionScreensManager::showLevelSelectionPanel() {
    click();
    // The two panels are switched as a pair here and in showGameModePanel, so either call leaves
    // exactly one of them switched on.
    gameModePanel->setActive(false);
    levelSelectionPanel->setActive(true);
}

void SelectionScreensManager::showGameModePanel() {
    click();
    gameModePanel->setActive(true);
    levelSelectionPanel->setActive(false);
}

void SelectionScreensManager::NoticeOkButton() {
    click();
    noticeScreen->setActive(false);
}

} // namespace game
