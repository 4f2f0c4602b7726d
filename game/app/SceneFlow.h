#pragma once

#include <string>

namespace game {

// The scene-change protocol: a screen writes its target under "SceneToLoad" and loads the loading
// scene, whose loading screen opens the target. The loads take effect at the start of the next
// frame, so the caller's remaining steps still run.
class SceneFlow {
public:
    // Writes `sceneName` under "SceneToLoad" and loads the loading scene.
    static void changeScene(const std::string& sceneName);
    // Writes `sceneName` under "SceneToLoad" only.
    static void setSceneToLoad(const std::string& sceneName);
    // Loads the loading scene, replacing every loaded scene.
    static void loadLoadingScene();
    // Loads `sceneName` directly, replacing every loaded scene.
    static void loadScene(const std::string& sceneName);
    // The name of the active scene (empty before any).
    static std::string activeSceneName();
};

} // namespace game
