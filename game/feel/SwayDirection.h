#pragma once

#include <vector>

#include "engine/math/AnimationCurve.h"

namespace engine {
template <class T>
class TypeBuilder;
} // namespace engine

namespace game {

// The sway response to one input axis. The curves are evaluated at the input value (-1..1); the
// multipliers stay 0, so nothing sways, until they are authored. A plain value record.
struct SwayDirection {
    float locationMultiplier = 0.0f;
    std::vector<engine::AnimationCurve> locationCurves;  // x, y, z
    float rotationMultiplier = 0.0f;
    std::vector<engine::AnimationCurve> rotationCurves;  // Euler x, y, z in degrees

    static void describe(engine::TypeBuilder<SwayDirection>& t);
};

} // namespace game
