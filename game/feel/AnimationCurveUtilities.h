#pragma once

#include <span>

#include "engine/math/AnimationCurve.h"
#include "engine/math/Vector3.h"

namespace game {

class AnimationCurveUtilities {
public:
    // (curve 0, curve 1, curve 2) evaluated at time, in that order, with no multiplier. Anything but
    // exactly three curves (none authored, a partly authored set) gives the zero vector.
    static engine::Vector3 EvaluateCurves(std::span<const engine::AnimationCurve> animationCurves, float time);
};

} // namespace game
