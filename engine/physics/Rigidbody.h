#pragma once

#include "engine/core/Ref.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/PhysicsEnums.h"
#include "engine/scene/Behaviour.h"

#include <vector>

namespace engine {

class Collider;
class PhysicsSystem;
template <class T>
class TypeBuilder;

// Puts its object under the physics simulation. The colliders on its object and below it (up to
// a nested rigid body) are its shapes: the first solid one drives the simulated body, whose pose
// is written back to this object after every fixed step; the others follow. A kinematic rigid
// body is moved only by scripts (its transform, movePosition, moveRotation) and pushes dynamic
// bodies without being pushed. A rigid body without any collider still falls and takes forces,
// but touches nothing. A rigid body on an object with a character controller is moved by that
// controller alone: nothing drives it, its colliders follow, forces do nothing.
//
// Forces act on dynamic bodies only and are spent by the next fixed step. A disabled rigid body,
// or one on an inactive object, leaves its colliders static.
class Rigidbody : public Behaviour {
public:
    ~Rigidbody() override;
    static void describe(TypeBuilder<Rigidbody>& t);

    float mass() const { return mass_; }
    void setMass(float mass);
    float drag() const { return drag_; }
    void setDrag(float drag);
    float angularDrag() const { return angularDrag_; }
    void setAngularDrag(float drag);
    bool useGravity() const { return useGravity_; }
    void setUseGravity(bool use);
    bool isKinematic() const { return isKinematic_; }
    void setIsKinematic(bool kinematic);
    RigidbodyConstraints constraints() const { return constraints_; }
    void setConstraints(RigidbodyConstraints constraints);

    // Linear velocity of the centre of mass; angular velocity in radians per second.
    // At rest for a while, a simulated body falls asleep (and costs next to nothing) until something
    // touches, pushes or moves it. A body without a simulated shape never sleeps.
    bool isSleeping() const;
    void wakeUp();
    Vector3 velocity() const;
    void setVelocity(Vector3 velocity);
    Vector3 angularVelocity() const;
    void setAngularVelocity(Vector3 angularVelocity);
    // The simulated pose (the object's transform after the last fixed step).
    Vector3 position() const;
    Quaternion rotation() const;
    Vector3 worldCenterOfMass() const;

    void addForce(Vector3 force) { addForce(force, ForceMode::Force); }
    void addForce(Vector3 force, ForceMode mode);
    void addRelativeForce(Vector3 force) { addRelativeForce(force, ForceMode::Force); }
    void addRelativeForce(Vector3 force, ForceMode mode);
    void addTorque(Vector3 torque) { addTorque(torque, ForceMode::Force); }
    void addTorque(Vector3 torque, ForceMode mode);
    void addRelativeTorque(Vector3 torque) { addRelativeTorque(torque, ForceMode::Force); }
    void addRelativeTorque(Vector3 torque, ForceMode mode);
    void addForceAtPosition(Vector3 force, Vector3 position, ForceMode mode = ForceMode::Force);
    // A push away from `explosionPosition`, at the body's surface point nearest to it, along the
    // line from the centre lowered by `upwardsModifier`, scaled by 1 - distance / radius; nothing
    // beyond the radius (a radius of 0 pushes at any distance).
    void addExplosionForce(float explosionForce, Vector3 explosionPosition, float explosionRadius,
                           float upwardsModifier = 0.0f, ForceMode mode = ForceMode::Force);

    // Moves the body to `position` / `rotation` at the next fixed step; a kinematic body travels
    // there over that step (and has the matching velocity), a dynamic one is put there.
    void movePosition(Vector3 position);
    void moveRotation(Quaternion rotation);

    void onEnable() override;
    void onDisable() override;

private:
    friend class PhysicsSystem;
    std::vector<RigidbodyConstraints> constraintList() const;
    void setConstraintList(std::vector<RigidbodyConstraints> list);
    Collider* driver() const;
    bool hasBody() const;
    // Moved by a character controller on its object.
    bool controlled() const;
    // Simulated without any shape.
    bool alone() const { return systemIndex_ >= 0 && attached_.empty() && !controlled(); }
    // A rigid body without colliders moves itself: gravity, forces, drag, constraints.
    void integrateAlone(float dt, Vector3 gravity);
    void queueMove();
    void freezeComponents(Vector3& linear, Vector3& angular) const;

    float mass_ = 1.0f;
    float drag_ = 0.0f;
    float angularDrag_ = 0.05f;
    bool useGravity_ = true;
    bool isKinematic_ = false;
    RigidbodyConstraints constraints_ = RigidbodyConstraints::None;
    // Kept while no body drives the rigid body (before it has one, between colliders, alone).
    Vector3 velocity_;
    Vector3 angularVelocity_;
    Vector3 pendingForce_;  // alone: forces and torques for the next step
    Vector3 pendingTorque_;
    bool movePending_ = false;
    bool turnPending_ = false;
    Vector3 moveTarget_;
    Quaternion turnTarget_;

    // Kept by the PhysicsSystem while the rigid body is in the world.
    int systemIndex_ = -1;
    Ref<Collider> driver_;
    std::vector<Ref<Collider>> attached_;
};

} // namespace engine
