#pragma once

#include "engine/anim/AnimatorState.h"
#include "engine/anim/AnimatorStateGroup.h"

#include <string>
#include <vector>

namespace engine {

// A layer of a controller: its own state machine, an authored weight, and whether it asks for an
// inverse-kinematics pass (`onAnimatorIK(layer)` on the animated object's behaviours) every step.
struct AnimatorLayer {
    std::string name;
    int hash = 0;
    float weight = 1.0f; // the base layer always counts as 1
    bool ikPass = false;
    int defaultState = 0;
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> anyStateTransitions; // tried before the current state's own
    std::vector<AnimatorStateGroup> groups;
};

} // namespace engine
