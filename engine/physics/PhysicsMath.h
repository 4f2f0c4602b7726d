#pragma once

// Conversions between the engine's math types and the physics facade's plain values, and the
// world pose of a transform in one walk up its parents (position, rotation and lossy scale).

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/scene/Transform.h"

namespace engine::physics_math {

inline physics::Vec3 toPhysics(Vector3 v) { return {v.x, v.y, v.z}; }
inline physics::Quat toPhysics(Quaternion q) { return {q.x, q.y, q.z, q.w}; }
inline Vector3 fromPhysics(physics::Vec3 v) { return {v.x, v.y, v.z}; }
inline Quaternion fromPhysics(physics::Quat q) { return {q.x, q.y, q.z, q.w}; }

struct WorldPose {
    Vector3 position;
    Quaternion rotation;
    Vector3 scale{1, 1, 1};
};

// The same numbers every time for an unchanged hierarchy, so a pose that differs from the one
// remembered means something moved the object.
inline WorldPose worldPoseOf(const Transform& t) {
    const Transform* parent = t.parent();
    if (!parent) return {t.localPosition(), t.localRotation(), t.localScale()};
    const WorldPose p = worldPoseOf(*parent);
    return {p.position + p.rotation * Vector3::scale(p.scale, t.localPosition()), p.rotation * t.localRotation(),
            Vector3::scale(p.scale, t.localScale())};
}

inline Vector3 absolute(Vector3 v) { return {std::abs(v.x), std::abs(v.y), std::abs(v.z)}; }

} // namespace engine::physics_math
