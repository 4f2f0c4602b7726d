#pragma once

#include <string>

#include "engine/core/Ref.h"
#include "engine/data/Describe.h"
#include "engine/time/Routine.h"

namespace engine {
class CanvasGroup;
class Text;
} // namespace engine

namespace game {

// A trigger volume that takes the player to another scene: walking in (a collider tagged
// "Player") fades the loading overlay in, loads `sceneToLoad` in place of the loaded scenes and,
// should the portal outlive the change, fades the overlay out and switches itself off.
class PortalTeleport : public engine::Behaviour {
public:
    std::string displayName;
    std::string sceneToLoad;
    engine::Ref<engine::SceneObject> loadingScreen;
    engine::Ref<engine::CanvasGroup> canvasGroup;
    engine::Ref<engine::Text> sceneText;
    float fadeDuration = 1.0f;

    // Once before the first frame.
    void start() override;
    void onTriggerEnter(engine::Collider& other) override;

    static void describe(engine::TypeBuilder<PortalTeleport>& t);

private:
    engine::Routine Loading();
    engine::Routine Fade(float target, float duration);
};

} // namespace game
