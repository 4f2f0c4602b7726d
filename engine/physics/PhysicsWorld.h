#pragma once

// The physics world: Bullet behind a small facade. Bodies are named by generation-checked
// handles; the world owns everything it creates.
//
// A fixed step is `step(dt)`: one simulation step of exactly dt, after which `events()` lists the
// trigger and collision moments of that step. Events follow these rules:
// - a pair reports only when at least one of the two is a kinematic or dynamic rigid body or a
//   character controller; two static colliders never report;
// - a pair with a trigger gives TriggerEnter on the first step its shapes touch, TriggerStay on
//   every later step they still touch, TriggerExit on the first step they no longer do;
// - a pair of solid shapes gives CollisionEnter (with contact points) and CollisionExit;
// - disabling or destroying a body ends its contacts without an exit event; enabling it again
//   inside something gives a fresh enter.
//
// Bad input (stale handles, negative sizes, layers outside 0..31, non-finite numbers) throws
// std::invalid_argument with a message naming the operation. Queries with a zero direction
// simply find nothing.
//
// Main thread only.

#include "engine/physics/PhysicsTypes.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

class btDiscreteDynamicsWorld;
class btRigidBody;

namespace engine::physics {

class PhysicsWorld {
public:
    PhysicsWorld();
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;
    PhysicsWorld(PhysicsWorld&&) noexcept;
    PhysicsWorld& operator=(PhysicsWorld&&) noexcept;

    // ---- world ---------------------------------------------------------------------------
    void setGravity(Vec3 gravity); // default (0, -9.81, 0)
    Vec3 gravity() const;

    // One simulation step of dt seconds (dt > 0), then the step's events are made.
    void step(float dt);
    // The events of the last step, valid until the next step. A body named here may have been
    // destroyed or disabled since; check isValid / isEnabled before acting on it.
    std::span<const ContactEvent> events() const;

    // ---- bodies --------------------------------------------------------------------------
    BodyId createBody(const BodyDesc& desc);
    // Removes the body; its contacts end without exit events. Destroying a stale handle throws.
    void destroyBody(BodyId body);
    bool isValid(BodyId body) const;
    std::size_t bodyCount() const;

    BodyType bodyType(BodyId body) const;
    // Switches between Static, Kinematic and Dynamic (not to or from Character).
    void setBodyType(BodyId body, BodyType type);

    Shape shape(BodyId body) const;
    // Replaces the shape at once; contacts carry on if the new shape still touches.
    void setShape(BodyId body, const Shape& shape);

    bool isEnabled(BodyId body) const;
    void setEnabled(BodyId body, bool enabled);
    // Moving bodies fall asleep once at rest for a while (Bullet's rule), and wake when touched by
    // a moving body, pushed (velocity, force, torque), moved or changed through this facade, or
    // when what they rest on moves, changes or goes. A static body is always asleep.
    bool isSleeping(BodyId body) const;
    void wakeUp(BodyId body);
    // False for a body that slept through the whole last step (its pose is as it was): a live
    // body of this world only, unchecked.
    bool movedInLastStep(BodyId body) const;
    // The dynamic bodies that moved in the last step (awake at its start or end), in no set order.
    std::span<const BodyId> movedDynamicBodies() const;
    // Their poses as the step left them (as pose() gives them), in the same order: read while
    // the step's last pass over the bodies has them at hand.
    std::span<const Pose> movedDynamicPoses() const;
    bool isTrigger(BodyId body) const;
    void setTrigger(BodyId body, bool trigger);
    int layer(BodyId body) const;
    void setLayer(BodyId body, int layer);
    std::uint64_t userData(BodyId body) const;
    void setUserData(BodyId body, std::uint64_t data);

    // The body's origin and rotation (not its shape's centre). Setting the pose of a kinematic
    // body moves it over the next step and gives it the matching velocity; other bodies teleport.
    Pose pose(BodyId body) const;
    void setPose(BodyId body, const Pose& pose);
    void setPosition(BodyId body, Vec3 position);
    void setRotation(BodyId body, Quat rotation);

    // The world-space point of the body's shape nearest to `point` (the point itself when inside).
    Vec3 closestPoint(BodyId body, Vec3 point) const;
    // The centre of mass in world space (the shape's centre).
    Vec3 worldCentreOfMass(BodyId body) const;

    // ---- rigid bodies ----------------------------------------------------------------------
    float mass(BodyId body) const;
    void setMass(BodyId body, float mass);
    bool useGravity(BodyId body) const;
    void setUseGravity(BodyId body, bool use);
    float drag(BodyId body) const;
    void setDrag(BodyId body, float drag);
    float angularDrag(BodyId body) const;
    void setAngularDrag(BodyId body, float drag);
    std::uint8_t constraints(BodyId body) const;
    void setConstraints(BodyId body, std::uint8_t constraints);

    // Linear velocity of the centre of mass, and angular velocity in radians per second.
    // A character controller's velocity is that of its last move.
    Vec3 velocity(BodyId body) const;
    // The linear velocity a body had as the last step began (what its collisions in that step
    // met); zero for a static body and one asleep then, a character controller's last move.
    Vec3 velocityBeforeStep(BodyId body) const;
    void setVelocity(BodyId body, Vec3 velocity);
    Vec3 angularVelocity(BodyId body) const;
    void setAngularVelocity(BodyId body, Vec3 angularVelocity);

    // Forces act on dynamic bodies only; on any other body they do nothing.
    void addForce(BodyId body, Vec3 force, ForceMode mode = ForceMode::Force);
    void addTorque(BodyId body, Vec3 torque, ForceMode mode = ForceMode::Force);
    void addForceAtPosition(BodyId body, Vec3 force, Vec3 position, ForceMode mode = ForceMode::Force);
    // A push away from `centre`: applied at the body's surface point nearest the centre (its centre
    // of mass when the centre is inside it), along the line from the centre lowered by
    // `upwardsModifier` to that point, scaled by 1 - distance / radius. Nothing happens beyond the
    // radius; a radius of 0 applies the full force at any distance.
    void addExplosionForce(BodyId body, float force, Vec3 centre, float radius,
                           float upwardsModifier = 0.0f, ForceMode mode = ForceMode::Force);

    // The two bodies pass through each other and report nothing to each other (queries still see
    // both). A pair that touches when it starts being ignored reports its exit on the next step.
    void ignoreCollision(BodyId a, BodyId b, bool ignore = true);
    bool isCollisionIgnored(BodyId a, BodyId b) const;

    // ---- character controllers -------------------------------------------------------------
    // An upright capsule moved by moveCharacter. It takes part in triggers and queries like any
    // body, blocks dynamic bodies (without being pushed), and ignores triggers when it moves.
    // Its pose is the controller's position; the capsule sits at position + rotation * centre.
    // Because a move stops skinWidth short of what it meets, walking against floors and walls
    // gives character hits (characterHits), not collision events; bodies that touch the capsule
    // itself (a falling crate) do give collision events.
    BodyId createCharacter(const CharacterDesc& desc);
    // Moves by `displacement`, sliding along what it meets, climbing steps up to stepOffset and
    // treating slopes steeper than slopeLimit as walls. Returns the CollisionFlags of the move.
    // The velocity becomes the distance actually moved / deltaTime (0 when deltaTime is 0).
    std::uint8_t moveCharacter(BodyId character, Vec3 displacement, float deltaTime);
    const CharacterSettings& characterSettings(BodyId character) const;
    // Takes effect at once (height, radius and centre change the capsule immediately).
    void setCharacterSettings(BodyId character, const CharacterSettings& settings);
    bool isGrounded(BodyId character) const;               // touched below in the last move
    std::uint8_t collisionFlags(BodyId character) const;   // of the last move
    // The obstacles met by the last move, in order; valid until the next move of this character.
    std::span<const CharacterHit> characterHits(BodyId character) const;

    // ---- queries -------------------------------------------------------------------------
    // The nearest body hit by the ray. `direction` need not be unit length; maxDistance may be
    // kInfinity. A ray that starts inside a shape does not hit that shape.
    bool raycast(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance = kInfinity,
                 std::uint32_t layerMask = 0xFFFFFFFFu,
                 TriggerPolicy triggers = TriggerPolicy::Collide) const;
    // The nearest body met by a sphere swept from `origin` along `direction`; hit.distance is how
    // far the sphere's centre travelled. Shapes the sphere overlaps where it starts are not hit.
    bool sphereCast(Vec3 origin, float radius, Vec3 direction, RaycastHit& hit,
                    float maxDistance = kInfinity, std::uint32_t layerMask = 0xFFFFFFFFu,
                    TriggerPolicy triggers = TriggerPolicy::Collide) const;
    // Every body whose shape touches or lies inside the sphere, written to `out` (cleared first;
    // no allocation while `out` has the capacity). Returns the count.
    std::size_t overlapSphere(Vec3 centre, float radius, std::vector<BodyId>& out,
                              std::uint32_t layerMask = 0xFFFFFFFFu,
                              TriggerPolicy triggers = TriggerPolicy::Collide) const;

    // ---- Bullet itself, for the module's own parts built on it (RaycastVehicle) --------------
    btDiscreteDynamicsWorld& bulletWorld();
    // The body's Bullet rigid body (its transform is the shape's centre); nullptr for a stale
    // handle, a character controller or a body that is not in the world.
    btRigidBody* bulletRigidBody(BodyId body);

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};

} // namespace engine::physics
