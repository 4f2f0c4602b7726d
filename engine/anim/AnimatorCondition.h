#pragma once

#include "engine/anim/AnimatorConditionMode.h"

namespace engine {

// One condition of a transition: parameter `parameter` (an index into the controller's parameters)
// compared by `mode` with `threshold` (ints compare with the threshold rounded to an int).
struct AnimatorCondition {
    int parameter = -1;
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    float threshold = 0.0f;
};

} // namespace engine
