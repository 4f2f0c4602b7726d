/*
 * Carries the player from a loading scene to the next one. start() settles the target from the
 * preference store and runs loadAsychronously() as a routine, which picks one of three ways to
 * load by comparing the scene name. LoadScene() enters the same routine with a name given by the
 * caller.
 */
#include "game/app/LoadingManager.h"

#include "engine/data/Reflection.h"
#include "engine/math/Mathf.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/World.h"
#include "game/app/AdPacing.h"
#include "game/app/PrefsConstants.h"


namespace game {

void LoadingManager::describe(engine::TypeBuilder<LoadingManager>& t) {
    t.field("loadingScreen", &LoadingManager::loadingScreen)
        .field("slider", &LoadingManager::slider)
        .method("LoadScene", &LoadingManager::LoadScene)
        .method("loadAsychronously", &LoadingManager::loadAsychronously);
}

void LoadingManager::start() {
    engine::World& world = engine::World::current();
    // The start-up scene opens the main menu whatever an earlier run stored.
    if (world.activeSceneName() == PrefsConstants::START_UP_LOADING_SCENE_NAME())
        engine::Prefs::set(PrefsConstants::AFTER_LOADING_SCENE_NAME, PrefsConstants::MAIN_MENU_SCENE_NAME());
    // The fallback is passed with the read because the key's own default is an empty name.
    const std::string target =
        engine::Prefs::get(PrefsConstants::AFTER_LOADING_SCENE_NAME.whenAbsent(PrefsConstants::MAIN_MENU_SCENE_NAME()));
    startRoutine(loadAsychronously(target));
}

void LoadingManager::LoadScene(std::string sceneName) { startRoutine(loadAsychronously(std::move(sceneName))); }

// The name is taken by value: the routine outlives the call that started it, so a reference could
// dangle after the first wait.
engine::Routine LoadingManager::loadAsychronously(std::string sceneName) {
    co_await engine::seconds(2.0f);
    engine::World& world = engine::World::current();
    if (sceneName == PrefsConstants::MAIN_MENU_SCENE_NAME()) {
        world.loadScene(sceneName);
        co_return;
    }
    if (sceneName == PrefsConstants::GAMEPLAY_SCENE_NAME() || sceneName == PrefsConstants::GAME_COMPLETE_SCENE_NAME()) {
        // A paced request: the ad pacing decides whether an interstitial shows.
        if (AdPacing* ads = AdPacing::instance()) ads->CallPexaInterstitialAd(false);
        // Together with the first wait, these scenes open about 4 s after the routine starts.
        co_await engine::seconds(2.0f);
        engine::World::current().loadScene(sceneName);
        co_return;
    }
    const std::shared_ptr<engine::AsyncOperation> load = world.loadSceneAsync(sceneName);
    if (loadingScreen) loadingScreen->setActive(true);
    // Yields once per frame, so the bar follows the progress while the game keeps running.
    while (!load->isDone) {
        if (slider) slider->setValue(engine::mathf::clamp01(load->progress));
        co_await engine::nextFrame();
    }
}

} // namespace game
