/*
 * Drives the result scene from the recorded level outcome and the preference store. The level
 * count is read on creation, start shows the outcome once, and the buttons then choose the next
 * scene. Next level also moves the stored selected level on before it leaves, while restart and
 * home keep it.
 */
#include "game/app/GameCompleteButtonHandler.h"

#include "engine/data/Reflection.h"
#include "engine/audio/AudioListener.h"
#include "engine/prefs/Prefs.h"
#include "engine/time/Time.h"
#include "game/app/GameSettings.h"
#include "game/app/LevelCompleteStatus.h"
#include "game/app/PrefsConstants.h"
#include "game/app/RateUsDialog.h"
#include "game/app/SceneFlow.h"
#include "game/app/SoundManager.h"

#include <algorithm>

namespace game {

void GameCompleteButtonHandler::describe(engine::TypeBuilder<GameCompleteButtonHandler>& t) {
    t.state("totalLevels", &GameCompleteButtonHandler::totalLevels)
        .field("levelCompleteScreen", &GameCompleteButtonHandler::levelCompleteScreen)
        .field("levelFailedScreen", &GameCompleteButtonHandler::levelFailedScreen)
        .method("NextLevelBtnClicked", &GameCompleteButtonHandler::NextLevelBtnClicked)
        .method("BackToHomeBtnClicked", &GameCompleteButtonHandler::BackToHomeBtnClicked)
        .method("RestartBtnClicked", &GameCompleteButtonHandler::RestartBtnClicked);
}

void GameCompleteButtonHandler::awake() {
    totalLevels = engine::Prefs::get(PrefsConstants::TOTAL_LEVELS_FOR_RESULT_SCREEN);
}

void GameCompleteButtonHandler::start() {
    // Any outcome other than Successful counts as a failure. Only the matching screen is switched
    // on and nothing here switches the other off, so both are expected to start inactive.
    if (LevelOutcome::last == LevelCompleteStatus::Successful) {
        levelCompleteScreen->setActive(true);
        RateUsDialog::Instance->addRateUsCount();
        SoundManager::Instance->eventAudioSource->playOneShot(GameSettings::getSuccessfulEventSound());
    } else {
        levelFailedScreen->setActive(true);
        RateUsDialog::Instance->subtractRateUsCount();
        SoundManager::Instance->eventAudioSource->playOneShot(GameSettings::getUnSuccessfulEventSound());
    }
}

// With 10 levels, level 3 gives 4, and level 9 gives min(10, 9) = 9, the last level again. With 0
// levels, min(1, -1) = -1 is raised to 0.
int GameCompleteButtonHandler::nextLevelAfter(int selectedLevel, int totalLevels) {
    // The upper bound first, then 0, so that a table of no levels still gives level 0.
    return std::max(0, std::min(selectedLevel + 1, totalLevels - 1));
}

void GameCompleteButtonHandler::NextLevelBtnClicked() {
    SoundManager::Instance->playButtonClickSound();
    const int next = nextLevelAfter(engine::Prefs::get(PrefsConstants::SELECTED_LEVEL), totalLevels);
    // Stored before the scene change is requested, so the new level is in place whenever the next
    // scene reads it.
    engine::Prefs::set(PrefsConstants::SELECTED_LEVEL, next);
    // The count is read again from the store here, not taken from totalLevels. If it is 0, next is
    // 0 as well, 0 < 0 fails and level selection opens instead of gameplay.
    if (next < engine::Prefs::get(PrefsConstants::TOTAL_LEVELS))
        SceneFlow::changeScene(PrefsConstants::GAMEPLAY_SCENE_NAME());
    else
        SceneFlow::changeScene(PrefsConstants::LEVEL_SELECTION_SCENE_NAME());
    // The volume stays as the level left it; only home and restart turn it back on.
    engine::Time::setTimeScale(GameSettings::getResumedTimeScale());
}

void GameCompleteButtonHandler::BackToHomeBtnClicked() {
    SoundManager::Instance->playButtonClickSound();
    SceneFlow::changeScene(PrefsConstants::MAIN_MENU_SCENE_NAME());
    engine::Time::setTimeScale(GameSettings::getResumedTimeScale());
    engine::AudioListener::setVolume(1.0f);
}

void GameCompleteButtonHandler::RestartBtnClicked() {
    SoundManager::Instance->playButtonClickSound();
    SceneFlow::changeScene(PrefsConstants::GAMEPLAY_SCENE_NAME());
    engine::Time::setTimeScale(GameSettings::getResumedTimeScale());
    engine::AudioListener::setVolume(1.0f);
}

} // namespace game
