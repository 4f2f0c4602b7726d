#pragma once

// Plain values that cross the physics facade. Nothing here knows about Bullet; the component
// layer converts to and from the engine's own vector and rotation types.
//
// World space is left-handed, +y up, +z forward. Positions and rotations are passed through as
// given; the physics library does not care about handedness.

#include "engine/physics/HeightGrid.h"

#include <cstdint>
#include <limits>
#include <memory>

namespace engine::physics {

struct Vec3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
};

// Unit quaternion; the default is no rotation.
struct Quat {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 1.0f;
};

struct Pose {
    Vec3 position;
    Quat rotation;
};

inline constexpr float kInfinity = std::numeric_limits<float>::infinity();

// A body (collider, rigid body or character controller) in a PhysicsWorld. The generation is
// bumped every time a slot is reused, so a handle kept past its body's removal reports invalid
// instead of naming whatever took the slot. The default handle names nothing.
struct BodyId {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;

    bool isNull() const { return generation == 0; }
    friend bool operator==(BodyId a, BodyId b) = default;
};

// Static: a collider without a rigid body; never moves unless its pose is set.
// Kinematic: moved only by setPose; pushes dynamic bodies, is not pushed.
// Dynamic: moved by the simulation (gravity, forces, contacts).
// Character: a capsule character controller (createCharacter), moved only by moveCharacter.
enum class BodyType : std::uint8_t { Static, Kinematic, Dynamic, Character };

enum class ShapeType : std::uint8_t { Box, Sphere, Capsule, Heightfield };

// The collision shape of a body in the body's own space. `centre` offsets the shape from the
// body's origin; the centre of mass of a dynamic body sits at the shape's centre. A capsule
// stands along the body's y axis; `height` is its full height, end caps included (a height below
// twice the radius gives a sphere). A height field is the surface of `heightGrid` with its
// spacing and heights multiplied by `gridScale`; `centre` is then where the middle of the grid's
// box sits (so the grid's corner sample (0, 0) at height 0 falls on the body's origin when
// `centre` is half the scaled width and depth, and the middle of its height range). Height fields
// are static bodies only.
struct Shape {
    ShapeType type = ShapeType::Box;
    Vec3 halfExtents{0.5f, 0.5f, 0.5f};
    float radius = 0.5f;
    float height = 2.0f;
    Vec3 centre;
    std::shared_ptr<const HeightGrid> heightGrid;
    Vec3 gridScale{1.0f, 1.0f, 1.0f};

    static Shape box(Vec3 halfExtents, Vec3 centre = {}) {
        Shape s;
        s.type = ShapeType::Box;
        s.halfExtents = halfExtents;
        s.centre = centre;
        return s;
    }
    static Shape sphere(float radius, Vec3 centre = {}) {
        Shape s;
        s.type = ShapeType::Sphere;
        s.radius = radius;
        s.centre = centre;
        return s;
    }
    static Shape capsule(float radius, float height, Vec3 centre = {}) {
        Shape s;
        s.type = ShapeType::Capsule;
        s.radius = radius;
        s.height = height;
        s.centre = centre;
        return s;
    }
    // The grid's corner sample sits on the body's origin (see above).
    static Shape heightfield(std::shared_ptr<const HeightGrid> grid, Vec3 scale = {1.0f, 1.0f, 1.0f}) {
        Shape s;
        s.type = ShapeType::Heightfield;
        if (grid) {
            s.centre = {grid->width() * scale.x * 0.5f, (grid->minHeight() + grid->maxHeight()) * 0.5f * scale.y,
                        grid->depth() * scale.z * 0.5f};
        }
        s.heightGrid = std::move(grid);
        s.gridScale = scale;
        return s;
    }
};

// How addForce and friends interpret their vector:
// Force (mass x distance / s^2, spread over the next step), Acceleration (distance / s^2, mass
// ignored, over the next step), Impulse (mass x distance / s, at once), VelocityChange
// (distance / s, at once, mass ignored).
enum class ForceMode : std::uint8_t { Force, Acceleration, Impulse, VelocityChange };

// Whether a query sees trigger volumes.
enum class TriggerPolicy : std::uint8_t { Collide, Ignore };

// Rigid-body freeze flags, combined with |.
namespace Constraints {
inline constexpr std::uint8_t None = 0;
inline constexpr std::uint8_t FreezePositionX = 1 << 1;
inline constexpr std::uint8_t FreezePositionY = 1 << 2;
inline constexpr std::uint8_t FreezePositionZ = 1 << 3;
inline constexpr std::uint8_t FreezeRotationX = 1 << 4;
inline constexpr std::uint8_t FreezeRotationY = 1 << 5;
inline constexpr std::uint8_t FreezeRotationZ = 1 << 6;
inline constexpr std::uint8_t FreezePosition = FreezePositionX | FreezePositionY | FreezePositionZ;
inline constexpr std::uint8_t FreezeRotation = FreezeRotationX | FreezeRotationY | FreezeRotationZ;
inline constexpr std::uint8_t FreezeAll = FreezePosition | FreezeRotation;
} // namespace Constraints

// Everything needed to create a static, kinematic or dynamic body.
struct BodyDesc {
    Shape shape;
    BodyType type = BodyType::Static;   // Character is made with createCharacter
    Pose pose;
    float mass = 1.0f;                  // dynamic bodies only; must be > 0
    bool isTrigger = false;
    bool enabled = true;
    int layer = 0;                      // 0..31
    bool useGravity = true;
    float drag = 0.0f;                  // linear drag per second
    float angularDrag = 0.05f;          // angular drag per second
    float friction = 0.6f;
    float restitution = 0.0f;
    std::uint8_t constraints = Constraints::None;
    std::uint64_t userData = 0;         // free for the owner (the component layer keeps its link here)
};

// The settings of a capsule character controller. The capsule always stands upright; `centre`
// is an offset in the controller's own space (turned with its rotation) from its position.
struct CharacterSettings {
    float height = 2.0f;            // full height, caps included
    float radius = 0.5f;
    Vec3 centre;
    float skinWidth = 0.08f;        // the gap kept between the capsule and what it walks against
    float slopeLimit = 45.0f;       // degrees; steeper surfaces act as walls
    float stepOffset = 0.3f;        // steps up to this height are climbed
    float minMoveDistance = 0.001f; // shorter moves are not made
};

struct CharacterDesc {
    CharacterSettings settings;
    Pose pose;
    bool enabled = true;
    int layer = 0;
    std::uint64_t userData = 0;
};

// Which sides of a character controller touched something during its last move.
namespace CollisionFlags {
inline constexpr std::uint8_t None = 0;
inline constexpr std::uint8_t Sides = 1;
inline constexpr std::uint8_t Above = 2;
inline constexpr std::uint8_t Below = 4;
} // namespace CollisionFlags

// One obstacle met by a character controller during a move.
struct CharacterHit {
    Vec3 point;          // on the obstacle's surface
    Vec3 normal;         // the obstacle's surface normal there
    BodyId body;         // the obstacle
    Vec3 moveDirection;  // unit direction of the sweep that met it
    float moveLength = 0.0f; // how far that sweep travelled before meeting it
};

struct RaycastHit {
    Vec3 point;
    Vec3 normal;
    float distance = 0.0f;
    BodyId body;
};

// A contact point between the two bodies of a collision event. The normal points from body b
// towards body a (the way a would be pushed out).
struct ContactPoint {
    Vec3 point;
    Vec3 normal;
    float separation = 0.0f; // negative when the shapes overlap
};

enum class ContactEventType : std::uint8_t {
    TriggerEnter,
    TriggerStay,
    TriggerExit,
    CollisionEnter,
    CollisionExit,
};

// One trigger or collision moment for a pair of bodies. Collision enters carry up to four
// contact points; the other events carry none.
struct ContactEvent {
    static constexpr int kMaxContacts = 4;

    ContactEventType type = ContactEventType::TriggerEnter;
    BodyId a;
    BodyId b;
    int contactCount = 0;
    ContactPoint contacts[kMaxContacts];
};

} // namespace engine::physics
