#pragma once

#include "engine/math/AnimationCurve.h"

namespace engine {

// A float parameter that a state drives while it plays: the curve's value at the state's time
// (seconds into the pass) is written to parameter `parameter` every step.
struct ParameterCurve {
    int parameter = -1;
    AnimationCurve curve;
};

} // namespace engine
