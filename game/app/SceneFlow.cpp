/*
 * Changes scenes by way of the loading scene. changeScene() joins two steps that can also be
 * called separately, as the main menu does.
 */
#include "game/app/SceneFlow.h"

#include "engine/prefs/Prefs.h"
#include "engine/scene/World.h"
#include "game/app/PrefsConstants.h"

namespace game {

void SceneFlow::changeScene(const std::string& sceneName) {
    // Must come first: the loading scene takes its target from this key.
    setSceneToLoad(sceneName);
    loadLoadingScene();
}

void SceneFlow::setSceneToLoad(const std::string& sceneName) {
    engine::Prefs::set(PrefsConstants::AFTER_LOADING_SCENE_NAME, sceneName);
}

void SceneFlow::loadLoadingScene() { loadScene(PrefsConstants::LOADING_SCENE_NAME()); }

void SceneFlow::loadScene(const std::string& sceneName) { engine::World::current().loadScene(sceneName); }

std::string SceneFlow::activeSceneName() { return engine::World::current().activeSceneName(); }

} // namespace game
