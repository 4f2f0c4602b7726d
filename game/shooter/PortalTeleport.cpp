#include "game/shooter/PortalTeleport.h"

#include "engine/data/Reflection.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Collider.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"

namespace game {

void PortalTeleport::describe(engine::TypeBuilder<PortalTeleport>& t) {
    t.field("displayName", &PortalTeleport::displayName)
        .field("sceneToLoad", &PortalTeleport::sceneToLoad)
        .field("loadingScreen", &PortalTeleport::loadingScreen)
        .field("canvasGroup", &PortalTeleport::canvasGroup)
        .field("sceneText", &PortalTeleport::sceneText)
        .field("fadeDuration", &PortalTeleport::fadeDuration);
}

void PortalTeleport::start() {
    if (engine::CanvasGroup* group = canvasGroup.get()) group->setAlpha(0.0f);
}

void PortalTeleport::onTriggerEnter(engine::Collider& other) {
    if (!other.compareTag("Player")) return;
    // Every entry starts its own loading.
    startRoutine(Loading());
}

engine::Routine PortalTeleport::Loading() {
    if (engine::SceneObject* screen = loadingScreen.get()) screen->setActive(true);
    if (engine::Text* text = sceneText.get()) text->setText(displayName);
    co_await engine::routine(Fade(1.0f, fadeDuration));
    // Loading replaces every loaded scene; what follows runs only if the portal outlives that.
    const std::shared_ptr<engine::AsyncOperation> load = engine::World::current().loadSceneAsync(sceneToLoad);
    // The wait reads the operation through `load`, which this frame keeps: GCC 12 destroys a
    // temporary in a co_await operand twice, so a lambda holding a shared_ptr would drop it early.
    const engine::AsyncOperation* operation = load.get();
    co_await engine::until([operation] { return operation->isDone; });
    co_await engine::routine(Fade(0.0f, fadeDuration));
    sceneObject().setActive(false);
}

engine::Routine PortalTeleport::Fade(float target, float duration) {
    if (!canvasGroup) co_return;
    const float from = canvasGroup->alpha();
    for (float t = 0.0f; t < duration; t += engine::Time::deltaTime()) {
        canvasGroup->setAlpha(from + engine::mathf::clamp01(t / duration) * (target - from));
        co_await engine::nextFrame();
        if (!canvasGroup) co_return;
    }
    canvasGroup->setAlpha(target);
}

} // namespace game
