#pragma once

#include <memory>

#include "engine/core/Ref.h"
#include "engine/scene/Behaviour.h"
#include "engine/time/Routine.h"

namespace engine {
class AnimationClip;
class AudioClip;
class AudioSource;
template <class T>
class TypeBuilder;
} // namespace engine

namespace game {

// A pop-up target: hit (by a projectile or a blast), it falls, waits a random while and rises again.
class TargetScript : public engine::Behaviour {
public:
    float randomTime = 0.0f;
    bool routineStarted = false;
    bool isHit = false; // set from outside; acted on in the next frame
    float minTime = 0.0f, maxTime = 0.0f;
    std::shared_ptr<const engine::AudioClip> upSound, downSound;
    std::shared_ptr<const engine::AnimationClip> targetUp, targetDown; // played by the target's own clip player
    engine::Ref<engine::AudioSource> audioSource;

    static void describe(engine::TypeBuilder<TargetScript>& t);

    // Every frame: a new random delay; a hit target falls once and starts its way back up.
    void update() override;

private:
    engine::Routine DelayTimer();
    void play(const std::shared_ptr<const engine::AnimationClip>& clip, const std::shared_ptr<const engine::AudioClip>& sound);
};

} // namespace game
