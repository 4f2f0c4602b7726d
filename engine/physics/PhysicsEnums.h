#pragma once

// The small enums and flag sets of the physics components.

#include "engine/data/EnumMember.h"
#include "engine/physics/PhysicsTypes.h"

#include <cstdint>
#include <span>

namespace engine {

// How addForce and its relatives read their vector: Force (mass x distance / s^2, spread over
// the next fixed step), Acceleration (distance / s^2, mass ignored), Impulse (mass x distance / s,
// at once), VelocityChange (distance / s, at once, mass ignored).
enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };

inline std::span<const EnumMember<ForceMode>> enumMembers(ForceMode) {
    static constexpr EnumMember<ForceMode> m[] = {{"Force", ForceMode::Force},
                                                  {"Acceleration", ForceMode::Acceleration},
                                                  {"Impulse", ForceMode::Impulse},
                                                  {"VelocityChange", ForceMode::VelocityChange}};
    return m;
}

// Whether a query sees trigger colliders. UseGlobal follows Physics::queriesHitTriggers().
enum class QueryTriggerInteraction { UseGlobal, Ignore, Collide };

inline std::span<const EnumMember<QueryTriggerInteraction>> enumMembers(QueryTriggerInteraction) {
    static constexpr EnumMember<QueryTriggerInteraction> m[] = {{"UseGlobal", QueryTriggerInteraction::UseGlobal},
                                                                {"Ignore", QueryTriggerInteraction::Ignore},
                                                                {"Collide", QueryTriggerInteraction::Collide}};
    return m;
}

// A rigid body's freeze flags. In YAML a rigid body lists them: `constraints: [FreezeRotation]`.
enum class RigidbodyConstraints : int {
    None = 0,
    FreezePositionX = 1 << 1,
    FreezePositionY = 1 << 2,
    FreezePositionZ = 1 << 3,
    FreezeRotationX = 1 << 4,
    FreezeRotationY = 1 << 5,
    FreezeRotationZ = 1 << 6,
    FreezePosition = (1 << 1) | (1 << 2) | (1 << 3),
    FreezeRotation = (1 << 4) | (1 << 5) | (1 << 6),
    FreezeAll = FreezePosition | FreezeRotation,
};

constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<int>(a) | static_cast<int>(b));
}
constexpr RigidbodyConstraints operator&(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<int>(a) & static_cast<int>(b));
}
constexpr bool any(RigidbodyConstraints c) { return static_cast<int>(c) != 0; }

inline std::span<const EnumMember<RigidbodyConstraints>> enumMembers(RigidbodyConstraints) {
    using C = RigidbodyConstraints;
    static constexpr EnumMember<C> m[] = {
        {"None", C::None},
        {"FreezePositionX", C::FreezePositionX},
        {"FreezePositionY", C::FreezePositionY},
        {"FreezePositionZ", C::FreezePositionZ},
        {"FreezeRotationX", C::FreezeRotationX},
        {"FreezeRotationY", C::FreezeRotationY},
        {"FreezeRotationZ", C::FreezeRotationZ},
        {"FreezePosition", C::FreezePosition},
        {"FreezeRotation", C::FreezeRotation},
        {"FreezeAll", C::FreezeAll},
    };
    return m;
}

// Which sides of a character controller touched something during its last move (combined with |):
// the physics world's own flags, handed on as they are.
namespace CollisionFlags = physics::CollisionFlags;

} // namespace engine
