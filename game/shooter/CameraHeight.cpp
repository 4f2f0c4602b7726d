/*
 * Eases a stored height toward a fraction of the character controller's height and writes it to
 * the camera each frame. The height carries over between frames, so its authored value is where
 * the easing begins.
 */
#include "game/shooter/CameraHeight.h"

#include "engine/data/Reflection.h"
#include "engine/math/Mathf.h"
#include "engine/physics/CharacterController.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"
#include "game/shooter/Log.h"

namespace game {

void CameraHeight::describe(engine::TypeBuilder<CameraHeight>& t) {
    t.field("characterController", &CameraHeight::characterController)
        .field("interpolationSpeed", &CameraHeight::interpolationSpeed)
        .field("height", &CameraHeight::height);
}

void CameraHeight::update() {
    const engine::CharacterController* body = characterController.get();
    if (!body) {
        // Its own text, not the shared reference error.
        const std::string& name = sceneObject().name();
        Log::kill("Component " + name + " on SceneObject " + name +
                  " has missing references, and willnot correctly function. Please fix this so the component can "
                  "work properly!");
        return;
    }
    // Capped at 1 so that a long frame lands on the target instead of passing it: at speed 12, a
    // frame of 0.02 s closes 0.24 of the gap and one of 0.1 s closes all of it.
    const float k = engine::mathf::clamp01(interpolationSpeed * engine::Time::deltaTime());
    height += (0.9f * body->height() - height) * k;
    transform().setLocalPosition({0.0f, height, 0.0f});
}

} // namespace game
