/*
 * Builds bodies from a few arguments and counts the contact events a step leaves behind, so that
 * tests need not fill in a BodyDesc or search the events themselves. The makers return the BodyId
 * that the counters then take. Gravity is off unless addSphere is asked for it, so a dynamic body
 * made here stays put until something acts on it. The counters accept a pair in either order.
 */
#pragma once

// Small helpers for the physics tests: vector arithmetic on the facade's plain values, quick
// body makers and event counting.

#include "engine/physics/PhysicsWorld.h"

#include <cmath>
#include <span>

namespace physics_test {

using namespace engine::physics;

inline Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
inline Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline Vec3 operator*(Vec3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
inline float dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline float length(Vec3 a) { return std::sqrt(dot(a, a)); }

// Quaternions use half the angle, hence 360 and not 180: for 90 degrees h is about 0.785, and z
// and w both come to about 0.707.
inline Quat aroundZ(float degrees) {
    const float h = degrees * 3.14159265f / 360.0f;
    return Quat{0.0f, 0.0f, std::sin(h), std::cos(h)};
}

inline BodyId addBox(PhysicsWorld& world, Vec3 position, Vec3 halfExtents,
                     BodyType type = BodyType::Static, bool trigger = false, int layer = 0) {
    BodyDesc d;
    d.shape = Shape::box(halfExtents);
    d.type = type;
    d.pose.position = position;
    d.isTrigger = trigger;
    d.layer = layer;
    d.useGravity = false;
    return world.createBody(d);
}

inline BodyId addSphere(PhysicsWorld& world, Vec3 position, float radius,
                        BodyType type = BodyType::Dynamic, bool useGravity = false, int layer = 0) {
    BodyDesc d;
    d.shape = Shape::sphere(radius);
    d.type = type;
    d.pose.position = position;
    d.useGravity = useGravity;
    d.layer = layer;
    return world.createBody(d);
}

inline bool samePair(const ContactEvent& e, BodyId a, BodyId b) {
    return (e.a == a && e.b == b) || (e.a == b && e.b == a);
}

inline int countEvents(std::span<const ContactEvent> events, ContactEventType type, BodyId a, BodyId b) {
    int n = 0;
    for (const auto& e : events) {
        if (e.type == type && samePair(e, a, b)) ++n;
    }
    return n;
}

// Counts events of every type for the pair, so expecting 0 rules out enter, stay and exit at once.
inline int countAll(std::span<const ContactEvent> events, BodyId a, BodyId b) {
    int n = 0;
    for (const auto& e : events) {
        if (samePair(e, a, b)) ++n;
    }
    return n;
}

} // namespace physics_test
