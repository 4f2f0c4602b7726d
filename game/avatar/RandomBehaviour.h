#pragma once

#include "engine/anim/StateCallback.h"
#include "engine/data/Reflection.h"

#include <string>

namespace game {

// On a group of states: entering the group picks one of `range` variants at random (1..range) into
// the integer parameter `parameter`.
class RandomBehaviour : public engine::StateCallback {
public:
    std::string parameter;
    int range = 1;

    static void describe(engine::TypeBuilder<RandomBehaviour>& t) {
        t.field("parameter", &RandomBehaviour::parameter).field("range", &RandomBehaviour::range);
    }

    void onGroupEnter(engine::Animator& animator, const engine::AnimatorStateInfo&, int) override;
};

} // namespace game
