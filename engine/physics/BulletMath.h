/*
 * Copies vectors and quaternions component by component in both directions, without changing axes,
 * signs or units, and tests plain values for NaN and infinity.
 */
#pragma once

// Private to engine/physics: conversions between the facade's plain values and Bullet's math.

#include "engine/physics/PhysicsTypes.h"

#include <btBulletDynamicsCommon.h>

#include <cmath>

namespace engine::physics::detail {

inline btVector3 toBt(Vec3 v) { return btVector3(v.x, v.y, v.z); }
inline btQuaternion toBt(Quat q) { return btQuaternion(q.x, q.y, q.z, q.w); }
// The casts keep the narrowing explicit, since btScalar is double in a double-precision Bullet
// build.
inline Vec3 fromBt(const btVector3& v) {
    return Vec3{static_cast<float>(v.x()), static_cast<float>(v.y()), static_cast<float>(v.z())};
}
inline Quat fromBt(const btQuaternion& q) {
    return Quat{static_cast<float>(q.x()), static_cast<float>(q.y()), static_cast<float>(q.z()),
                static_cast<float>(q.w())};
}

inline bool isFinite(float f) { return std::isfinite(f); }
inline bool isFinite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
// Looks at the components only: one NaN fails the whole value, while a finite quaternion passes
// whatever its length.
inline bool isFinite(Quat q) {
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

} // namespace engine::physics::detail
