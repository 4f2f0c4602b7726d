#pragma once

#include <memory>

#include "engine/anim/StateCallback.h"
#include "game/shooter/AudioSettings.h"

namespace engine {
class AudioClip;
template <class T>
class TypeBuilder;
} // namespace engine

namespace game {

// On entering its state: plays one authored clip once. The audio service is asked for at each
// entry rather than kept: it is a component of the start-up object, and a kept pointer could outlive it.
class PlaySoundBehaviour : public engine::StateCallback {
public:
    std::shared_ptr<const engine::AudioClip> clip;
    AudioSettings settings{1.0f, 0.0f, true};

    static void describe(engine::TypeBuilder<PlaySoundBehaviour>& t);

    void onStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo& info, int layer) override;
};

} // namespace game
