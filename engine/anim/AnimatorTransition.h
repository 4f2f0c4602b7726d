#pragma once

#include "engine/anim/AnimatorCondition.h"

#include <vector>

namespace engine {

// A transition from a state (or from any state of its layer) to `destination`. It is taken when all
// conditions hold and, with an exit time, once the source's normalised time reaches `exitTime`.
struct AnimatorTransition {
    int destination = -1; // state index within the layer
    std::vector<AnimatorCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 1.0f;      // normalised time of the source state
    float duration = 0.0f;      // fade length: seconds, or a fraction of the source's length
    bool fixedDuration = true;  // whether `duration` is in seconds
    float offset = 0.0f;        // normalised time the destination starts at
    bool canTransitionToSelf = false; // any-state transitions only: may restart the current state
};

} // namespace engine
