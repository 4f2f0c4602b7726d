/*
 * Handles the buttons of the gameplay scene's pause screen. Pause and resume mirror each other
 * over four things: the screen, the time scale, the listener volume and the ad preset. Restart and
 * home share one exit path that undoes the pause, then report the click to analytics. Ads and
 * analytics are optional and skipped when their instance is null, whereas the sound manager must
 * exist.
 */
#include "game/app/GamePlayButtonHandler.h"

#include "engine/data/Reflection.h"
#include "engine/audio/AudioListener.h"
#include "engine/log/Console.h"
#include "engine/prefs/Prefs.h"
#include "engine/time/Time.h"
#include "game/app/AdPacing.h"
#include "game/app/AnalyticsPoster.h"
#include "game/app/GameSettings.h"
#include "game/app/PrefsConstants.h"
#include "game/app/SceneFlow.h"
#include "game/app/SoundManager.h"

namespace game {

void GamePlayButtonHandler::describe(engine::TypeBuilder<GamePlayButtonHandler>& t) {
    t.field("pauseScreen", &GamePlayButtonHandler::pauseScreen)
        .method("PauseBtnClicked", &GamePlayButtonHandler::PauseBtnClicked)
        .method("ResumeBtnClicked", &GamePlayButtonHandler::ResumeBtnClicked)
        .method("BackToHomeBtnClicked", &GamePlayButtonHandler::BackToHomeBtnClicked)
        .method("RestartBtnClicked", &GamePlayButtonHandler::RestartBtnClicked);
}

// A missing screen is only logged, so the callers still change time scale and volume.
void GamePlayButtonHandler::showPauseScreen(bool show) {
    if (pauseScreen) pauseScreen->setActive(show);
    else engine::Console::error("Pause Screen Missing!!!");
}

void GamePlayButtonHandler::PauseBtnClicked() {
    showPauseScreen(true);
    // The paused scale is small but not zero by default (0.01), so scaled time creeps on behind
    // the pause screen.
    engine::Time::setTimeScale(GameSettings::getPausedTimeScale());
    SoundManager::Instance->playButtonClickSound();
    engine::AudioListener::setVolume(0.0f);
    if (AdPacing* ads = AdPacing::instance()) ads->CallAds(Ads_Preset::Preset_1);
}

void GamePlayButtonHandler::ResumeBtnClicked() {
    showPauseScreen(false);
    engine::Time::setTimeScale(GameSettings::getResumedTimeScale());
    SoundManager::Instance->playButtonClickSound();
    engine::AudioListener::setVolume(1.0f);
    // Puts back the default banner preset in place of the one requested on pausing.
    if (AdPacing* ads = AdPacing::instance()) ads->SetBannerNativesPreset(Ads_Preset::Default);
}

// Pausing left the time scale low and the volume at 0, and both are global, so they would carry
// over into the next scene if they were not reset here.
void GamePlayButtonHandler::leaveLevelFor(const std::string& sceneName) {
    SoundManager::Instance->playButtonClickSound();
    SceneFlow::changeScene(sceneName);
    // The loading scene runs at full speed and is heard.
    engine::Time::setTimeScale(GameSettings::getResumedTimeScale());
    engine::AudioListener::setVolume(1.0f);
}

void GamePlayButtonHandler::BackToHomeBtnClicked() {
    leaveLevelFor(PrefsConstants::MAIN_MENU_SCENE_NAME());
    // The selected level is not changed by leaving, so the event is filed with the level that was
    // being played.
    if (AnalyticsPoster* poster = AnalyticsPoster::instance())
        poster->PostEvent(GameEvent::HomeBtn, engine::Prefs::get(PrefsConstants::SELECTED_LEVEL), EventParameter::Click);
}

void GamePlayButtonHandler::RestartBtnClicked() {
    leaveLevelFor(PrefsConstants::GAMEPLAY_SCENE_NAME());
    if (AnalyticsPoster* poster = AnalyticsPoster::instance())
        poster->PostEvent(GameEvent::RetryBtn, engine::Prefs::get(PrefsConstants::SELECTED_LEVEL), EventParameter::Click);
}

} // namespace game
