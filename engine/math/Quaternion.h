#pragma once

#include "engine/math/Vector3.h"

namespace engine {

// Unit quaternion. Rotations compose as `parent * child` (the right operand applies first), and
// `q * v` rotates a vector. Euler angles are degrees applied z, then x, then y:
// euler(x, y, z) == angleAxis(y, up) * angleAxis(x, right) * angleAxis(z, forward).
struct Quaternion {
    float x = 0.0f, y = 0.0f, z = 0.0f, w = 1.0f;

    constexpr Quaternion() = default;
    constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

    static constexpr Quaternion identity() { return {0, 0, 0, 1}; }
    static Quaternion angleAxis(float degrees, Vector3 axis);
    static Quaternion euler(float x, float y, float z);
    static Quaternion euler(Vector3 degrees) { return euler(degrees.x, degrees.y, degrees.z); }
    // Rotation whose forward (+z) looks along `forward` with `up` as close to up as possible.
    static Quaternion lookRotation(Vector3 forward, Vector3 up = Vector3::up());
    static Quaternion fromToRotation(Vector3 from, Vector3 to);
    static Quaternion slerp(Quaternion a, Quaternion b, float t);
    static Quaternion lerp(Quaternion a, Quaternion b, float t);
    static Quaternion rotateTowards(Quaternion from, Quaternion to, float maxDegrees);
    static float dot(Quaternion a, Quaternion b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
    // Angle in degrees between two rotations.
    static float angle(Quaternion a, Quaternion b);
    static Quaternion inverse(Quaternion q) { return {-q.x, -q.y, -q.z, q.w}; }

    // Euler angles in degrees, each in [0, 360).
    Vector3 eulerAngles() const;
    Quaternion normalized() const;

    Quaternion operator*(Quaternion o) const {
        return {w * o.x + x * o.w + y * o.z - z * o.y,
                w * o.y + y * o.w + z * o.x - x * o.z,
                w * o.z + z * o.w + x * o.y - y * o.x,
                w * o.w - x * o.x - y * o.y - z * o.z};
    }
    Vector3 operator*(Vector3 v) const {
        // v' = v + 2w(u x v) + 2u x (u x v), u = (x, y, z)
        const Vector3 u{x, y, z};
        const Vector3 t = Vector3::cross(u, v) * 2.0f;
        return v + t * w + Vector3::cross(u, t);
    }
    constexpr bool operator==(const Quaternion&) const = default;
};

} // namespace engine
