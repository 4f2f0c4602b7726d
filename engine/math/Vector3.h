/*
 * A three-float value type with component-wise arithmetic: the free operators return new vectors,
 * the compound ones change the left side in place. Equality is exact, with no tolerance.
 */
#pragma once

// TEMPORARY stand-in until the math module lands; it keeps the same names (x, y, z, zero(), one(),
// lerp, magnitude(), normalized()) so that replacing it changes nothing for its users.

#include <cmath>

namespace engine {

// No constructor is declared, so this is an aggregate: brace lists fill the members in declaration
// order, and reordering x, y, z would change what those lists mean.
struct Vector3 {
    float x = 0.0f, y = 0.0f, z = 0.0f;

    static constexpr Vector3 zero() { return {0.0f, 0.0f, 0.0f}; }
    static constexpr Vector3 one() { return {1.0f, 1.0f, 1.0f}; }
    static constexpr Vector3 lerp(Vector3 a, Vector3 b, float t) {
        // Without this clamp a t outside 0..1 would run past a or b; t = -0.5 is treated as 0 and
        // gives a.
        t = t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
    }

    float magnitude() const { return std::sqrt(x * x + y * y + z * z); }
    Vector3 normalized() const {
        const float m = magnitude();
        // A vector of length 1e-5 or less has no usable direction and becomes zero, so callers can
        // get length 0 back.
        return m > 1e-5f ? Vector3{x / m, y / m, z / m} : zero();
    }

    constexpr Vector3& operator+=(Vector3 o) { x += o.x; y += o.y; z += o.z; return *this; }
    constexpr Vector3& operator-=(Vector3 o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
    constexpr Vector3& operator*=(float s) { x *= s; y *= s; z *= s; return *this; }
    constexpr Vector3& operator/=(float s) { x /= s; y /= s; z /= s; return *this; }
    friend constexpr bool operator==(const Vector3&, const Vector3&) = default;
};

constexpr Vector3 operator+(Vector3 a, Vector3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
constexpr Vector3 operator-(Vector3 a, Vector3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
constexpr Vector3 operator-(Vector3 a) { return {-a.x, -a.y, -a.z}; }
constexpr Vector3 operator*(Vector3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
constexpr Vector3 operator*(float s, Vector3 a) { return {a.x * s, a.y * s, a.z * s}; }
constexpr Vector3 operator/(Vector3 a, float s) { return {a.x / s, a.y / s, a.z / s}; }

} // namespace engine
