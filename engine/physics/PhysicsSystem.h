#pragma once

#include "engine/core/Ref.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/WorldSystem.h"

#include <cstdint>
#include <vector>

namespace engine {

class CharacterController;
class Collider;
class Rigidbody;
class SceneObject;
class Transform;

// Physics' presence in the frame: owns the physics world of the running World (made on demand
// by the first collider or rigid body, World::system<PhysicsSystem>()).
//
// Every fixed step, in this order:
// 1. Scripts' moves go in: pending movePosition / moveRotation, rigid bodies without colliders
//    advance on their own, and every collider whose object was moved, turned, rescaled or put on
//    another layer since the last step has its body follow (static and dynamic bodies jump there,
//    kinematic ones travel there over the step).
// 2. One simulation step of fixedDeltaTime.
// 3. Dynamic rigid bodies' poses come out to their objects.
// 4. Callbacks: trigger enter / stay / exit and collision enter / exit, to both sides. A pair
//    reports only when one of the two has a rigid body or is a character controller; a collision
//    also needs one of them to be dynamic (so kinematic or controller against static reports
//    triggers only). Every callback runs guarded: an exception is reported and the others still
//    run. A callback may destroy or deactivate anything; later moments naming it are dropped.
//
// Queries (Physics) see the bodies as the last step left them, plus what syncTransforms pushed.
class PhysicsSystem final : public WorldSystem {
public:
    PhysicsSystem();
    ~PhysicsSystem() override;

    // The running World's physics (made when missing), or nullptr (never made) for find().
    static PhysicsSystem& get();
    static PhysicsSystem* find();

    void fixedStep() override;
    void objectDeactivated(SceneObject& object) override;

    physics::PhysicsWorld& world() { return world_; }
    const physics::PhysicsWorld& world() const { return world_; }
    Vector3 gravity() const;
    void setGravity(Vector3 gravity);
    bool queriesHitTriggers() const { return queriesHitTriggers_; }
    void setQueriesHitTriggers(bool hit) { queriesHitTriggers_ = hit; }

    // Step 1 alone: bodies follow their objects now.
    void syncTransforms();
    // The collider a body belongs to; nullptr for a stale handle.
    Collider* colliderOf(physics::BodyId body) const;
    // What a query hit names, kept beside each body so that filling a hit reads one small record
    // rather than the collider, its object and its transform.
    struct HitLink {
        Ref<Collider> collider;
        Ref<Rigidbody> rigidbody;
        Ref<Transform> transform; // the rigid body's, else the collider's
    };
    // For a body found by a query (a live body in the world).
    const HitLink& hitLink(physics::BodyId body) const { return links_[body.index]; }
    std::size_t colliderCount() const { return colliders_.size(); }

    // Pairs told to ignore each other are remembered across disabling and enabling.
    void ignoreCollision(Collider& a, Collider& b, bool ignore);
    bool isCollisionIgnored(const Collider& a, const Collider& b) const;

    // ---- used by the components --------------------------------------------------------------
    void addCollider(Collider& collider);
    void removeCollider(Collider& collider);
    // Takes a collider's new shape, trigger flag or controller settings at once.
    void colliderChanged(Collider& collider);
    void addRigidbody(Rigidbody& body);
    void removeRigidbody(Rigidbody& body);
    // A rigid body's own settings (mass, drag, gravity, kinematic, constraints) changed.
    void rigidbodyChanged(Rigidbody& body);
    // A rigid body has a movePosition or moveRotation waiting for the next step.
    void queueMove(Rigidbody& body);
    // Moves a controller (from where its object is now), writes its new position to the object
    // and sends the move's hits. Returns the move's CollisionFlags.
    std::uint8_t moveController(CharacterController& controller, Vector3 motion, float deltaTime);
    // Scratch space for overlap queries (keeps its capacity).
    std::vector<physics::BodyId>& overlapScratch() { return overlapScratch_; }

private:
    enum class Kind { Static, Kinematic, Dynamic, Controller };
    struct Pair {
        physics::BodyId a, b;
    };
    struct IgnoredPair {
        Ref<Collider> a, b;
    };
    // What writing a dynamic body's pose back needs, by body slot: worked out from the links after
    // any change to colliders or rigid bodies (linksVersion_ moves), then read alone every step.
    struct PoseLink {
        std::uint64_t version = 0; // linksVersion_ when worked out
        Rigidbody* body = nullptr; // null: the slot is not a simulated rigid body's driving shape
        Collider* driver = nullptr;
        SceneObject* object = nullptr; // the rigid body's
        bool onObject = false;         // the driving shape sits on the rigid body's own object
        bool onlyShape = false;        // and is the rigid body's only collider
    };

    Kind kindOf(const Collider& c) const;
    Rigidbody* nearestRigidbody(const Collider& c) const;
    // Without callbacks or rigid-body bookkeeping: the world's teardown (and removeCollider).
    void forgetCollider(Collider& c);
    void forgetRigidbody(Rigidbody& body);
    // A collider's rigid body may have changed: it joins the nearest one, or becomes static.
    void reassign(Collider& c);
    void join(Collider& c, Rigidbody& body);
    void leave(Collider& c, Rigidbody& body);
    // The driving shape of a rigid body takes (or gives up) its simulation.
    void promote(Rigidbody& body, Collider& c);
    void demote(Rigidbody& body);
    void applyIgnores(Collider& c);
    void updateLink(Collider& c);
    void applyBodySettings(Rigidbody& body);
    void pushTransforms(float dt, bool advanceAlone);
    void syncBelow(SceneObject& o);
    void syncCollider(Collider& c);
    void pullPoses();
    void checkPoseLink(physics::BodyId body, PoseLink& link) const;
    struct SyncedPose;
    void pullPose(const PoseLink& link, SyncedPose& synced, Vector3 position, Quaternion rotation);
    void dispatchEvents();
    void sendTrigger(std::uint32_t hook, Collider& self, Collider& other);
    void sendCollision(bool enter, const physics::ContactEvent& e, Collider& a, Collider& b);
    bool eraseTouching(physics::BodyId a, physics::BodyId b);
    void eraseTouchingOf(physics::BodyId body);

    friend class Collider;
    friend class Rigidbody;
    friend class CharacterController;

    physics::PhysicsWorld world_;
    std::vector<Collider*> colliders_;     // in the world; each knows its index
    std::vector<Rigidbody*> rigidbodies_;  // in the world; each knows its index
    std::vector<Collider*> controllers_;   // the character controllers among colliders_
    std::vector<Ref<Rigidbody>> pendingMoves_; // queued by movePosition / moveRotation
    std::vector<Rigidbody*> shapeless_;    // rigid bodies without colliders, which advance on their own
    bool shapelessStale_ = true;           // rebuilt from rigidbodies_ after any rigid body or collider change
    std::vector<Ref<Transform>> changedScratch_; // Transform::takeChanged's, kept for its capacity
    std::vector<Pair> touching_;           // solid pairs whose collision enter was sent
    std::vector<IgnoredPair> ignored_;
    std::vector<physics::BodyId> overlapScratch_;
    std::vector<HitLink> links_; // by body slot
    std::vector<PoseLink> poseLinks_; // by body slot
    // By body slot: the world pose a collider's body last took from its transform or gave it,
    // and Transform::changeClock() then.
    struct SyncedPose {
        Vector3 position;
        Quaternion rotation;
        std::uint64_t stamp = 0;
    };
    std::vector<SyncedPose> synced_;
    SyncedPose& syncedOf(const Collider& c);
    std::uint64_t linksVersion_ = 1;  // moves with every change to colliders, rigid bodies and their links
    bool queriesHitTriggers_ = true;
};

} // namespace engine
