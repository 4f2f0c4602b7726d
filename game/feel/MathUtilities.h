#pragma once

#include "engine/math/Vector3.h"

namespace game {

class MathUtilities {
public:
    // value > otherValue + tolerance: a value exactly tolerance above is not bigger.
    static bool IsBigger(float value, float otherValue, float tolerance);
    // |otherValue - value| < tolerance: a difference of exactly tolerance is not equal.
    static bool Equals(float value, float otherValue, float tolerance);
    // A unit vector in the plane whose normal is `normal`, at right angles to direction x up:
    // right = normalise(direction x up), result = normalise(normal x right). Vectors of length 1e-5 or
    // less normalise to zero, so a direction parallel to up gives the zero vector.
    static engine::Vector3 GetTangentToPlane(const engine::Vector3& direction, const engine::Vector3& normal,
                                             const engine::Vector3& up);
};

} // namespace game
