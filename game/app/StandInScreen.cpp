/*
 * Shows one of two result objects according to the recorded level outcome and serves two buttons
 * that leave the scene. Result objects and the sound manager are tested before use, so a scene
 * without them still works. Both handlers restore the time scale before they request the scene
 * change.
 */
#include "game/app/StandInScreen.h"

#include "engine/data/Reflection.h"
#include "engine/time/Time.h"
#include "game/app/GameSettings.h"
#include "game/app/LevelCompleteStatus.h"
#include "game/app/PrefsConstants.h"
#include "game/app/SceneFlow.h"
#include "game/app/SoundManager.h"

namespace game {

void StandInScreen::describe(engine::TypeBuilder<StandInScreen>& t) {
    t.field("levelCompleteScreen", &StandInScreen::levelCompleteScreen)
        .field("levelFailedScreen", &StandInScreen::levelFailedScreen)
        .method("BackToHomeBtnClicked", &StandInScreen::BackToHomeBtnClicked)
        .method("LevelSelectionBtnClicked", &StandInScreen::LevelSelectionBtnClicked);
}

void StandInScreen::start() {
    // Any recorded value other than Successful selects the failed screen, so the two objects are
    // never both switched on by this method.
    const bool won = LevelOutcome::last == LevelCompleteStatus::Successful;
    if (levelCompleteScreen) levelCompleteScreen->setActive(won);
    if (levelFailedScreen) levelFailedScreen->setActive(!won);
}

void StandInScreen::BackToHomeBtnClicked() {
    if (SoundManager::Instance) SoundManager::Instance->playButtonClickSound();
    // Done before leaving, so that a slowed or stopped clock is not still in force when the next
    // scene is requested.
    engine::Time::setTimeScale(GameSettings::getResumedTimeScale());
    SceneFlow::changeScene(PrefsConstants::MAIN_MENU_SCENE_NAME());
}

void StandInScreen::LevelSelectionBtnClicked() {
    if (SoundManager::Instance) SoundManager::Instance->playButtonClickSound();
    engine::Time::setTimeScale(GameSettings::getResumedTimeScale());
    SceneFlow::changeScene(PrefsConstants::LEVEL_SELECTION_SCENE_NAME());
}

} // namespace game
