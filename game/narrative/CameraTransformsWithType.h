#pragma once

#include "engine/data/Reflection.h"

namespace game {

// One cutscene camera shot: where the camera stands and, optionally, what it keeps aiming at.
struct CameraTransformsWithType {
    engine::Ref<engine::Transform> camTransform; // the camera takes its world position and rotation
    bool isLookAtTarget = false;                  // keep aiming at `target` during the shot
    engine::Ref<engine::Transform> target;

    static void describe(engine::TypeBuilder<CameraTransformsWithType>& t) {
        t.field("camTransform", &CameraTransformsWithType::camTransform)
            .field("isLookAtTarget", &CameraTransformsWithType::isLookAtTarget)
            .field("target", &CameraTransformsWithType::target);
    }
};

} // namespace game
