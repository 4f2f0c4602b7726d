#pragma once

#include "engine/data/Describe.h"
#include "engine/time/Routine.h"
#include "engine/ui/Slider.h"

#include <string>

namespace game {

// The loading screen of the loading scene and of the start-up loading scene: reads the scene to
// open next under "SceneToLoad" and opens it (the start-up scene always opens the main menu).
class LoadingManager : public engine::Behaviour {
public:
    engine::Ref<engine::SceneObject> loadingScreen; // shown while an asynchronous load runs
    engine::Ref<engine::Slider> slider;             // its progress bar, 0 to 1

    static void describe(engine::TypeBuilder<LoadingManager>& t);

    // Once before the first frame.
    void start() override;

    // Opens `sceneName` the same way, without touching the key.
    void LoadScene(std::string sceneName);
    // 2 s, then the main menu at once; or an interstitial request, 2 s more and the gameplay or
    // result scene at once; or any other scene asynchronously behind the loading screen.
    engine::Routine loadAsychronously(std::string sceneName);
};

} // namespace game
