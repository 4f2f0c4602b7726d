#pragma once

#include <memory>

#include "engine/core/Ref.h"
#include "engine/data/Describe.h"

namespace engine {
class Animator;
class AudioClip;
class AudioSource;
} // namespace engine

namespace game {

class MovementBehaviour;

// Loops the walking or running footsteps while the body moves on the ground, and pauses them
// when it stops. The threshold is compared with the squared speed.
class FootstepPlayer : public engine::Behaviour {
public:
    engine::Ref<MovementBehaviour> movementBehaviour;
    engine::Ref<engine::Animator> characterAnimator;
    engine::Ref<engine::AudioSource> audioSource;
    float minVelocityMagnitude = 1.0f;
    std::shared_ptr<const engine::AudioClip> audioClipWalking;
    std::shared_ptr<const engine::AudioClip> audioClipRunning;

    // On creation.
    void awake() override;
    // Every frame.
    void update() override;

    static void describe(engine::TypeBuilder<FootstepPlayer>& t);
};

} // namespace game
