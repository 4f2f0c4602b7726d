#pragma once

#include "engine/core/Ref.h"
#include "engine/data/Describe.h"

namespace engine {
class CharacterController;
} // namespace engine

namespace game {

// Keeps this camera at nine tenths of the body's height, easing toward it as the body crouches
// and stands.
class CameraHeight : public engine::Behaviour {
public:
    engine::Ref<engine::CharacterController> characterController;
    float interpolationSpeed = 12.0f;
    float height = 1.8f;

    // Every frame.
    void update() override;

    static void describe(engine::TypeBuilder<CameraHeight>& t);
};

} // namespace game
