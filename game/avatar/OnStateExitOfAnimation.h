#pragma once

#include "engine/anim/StateCallback.h"
#include "engine/data/Reflection.h"
#include "game/avatar/Animation_Type.h"

namespace game {

// On the avatar controllers' states: leaving a state of the player's avatar moves its sequence on;
// on other avatars the state may be left once "AnimInt" has moved on from this state's animation.
class OnStateExitOfAnimation : public engine::StateCallback {
public:
    Animation_Type animation_Type = Animation_Type::None;

    static void describe(engine::TypeBuilder<OnStateExitOfAnimation>& t) {
        t.field("animation_Type", &OnStateExitOfAnimation::animation_Type);
    }

    void onStateUpdate(engine::Animator& animator, const engine::AnimatorStateInfo&, int) override;
    void onStateExit(engine::Animator& animator, const engine::AnimatorStateInfo&, int) override;
};

} // namespace game
