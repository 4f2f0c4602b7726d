#pragma once

#include "engine/math/Vector3.h"

namespace engine {

// Where two colliders touch. For the receiver of a collision callback the normal points from
// the other collider towards the receiver (the way the receiver is pushed out).
struct ContactPoint {
    Vector3 point;
    Vector3 normal;
    float separation = 0.0f; // negative when the shapes overlap
};

} // namespace engine
