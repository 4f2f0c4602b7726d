/*
 * Routes calls on a rigid body to one of two places. While its driving collider is in the physics
 * world, velocities, forces and sleep go to that collider's simulated body; otherwise velocities
 * live in this object's fields, and a body with neither colliders nor controller gathers forces
 * that integrateAlone() spends. Settings are stored first and then reported to the PhysicsSystem,
 * which keeps systemIndex_, driver_ and attached_. A negative index means the body is out of the
 * world, and stored values simply wait.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/data/Reflection.h"
#include "engine/log/Console.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsMath.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

#include <cmath>

namespace engine {

using namespace physics_math;

namespace {

constexpr float kDegreesPerRadian = 57.29577951308232f;

// Casts by number, so the enumerators of both enums must keep the same values.
physics::ForceMode toPhysics(ForceMode mode) { return static_cast<physics::ForceMode>(mode); }

constexpr RigidbodyConstraints kSingleFlags[] = {
    RigidbodyConstraints::FreezePositionX, RigidbodyConstraints::FreezePositionY, RigidbodyConstraints::FreezePositionZ,
    RigidbodyConstraints::FreezeRotationX, RigidbodyConstraints::FreezeRotationY, RigidbodyConstraints::FreezeRotationZ,
};

} // namespace

// The force methods are overloaded, and the cast to WithVector picks the one-argument form, which
// applies ForceMode::Force.
void Rigidbody::describe(TypeBuilder<Rigidbody>& t) {
    using WithVector = void (Rigidbody::*)(Vector3);
    t.property("mass", &Rigidbody::mass, &Rigidbody::setMass)
        .property("drag", &Rigidbody::drag, &Rigidbody::setDrag)
        .property("angularDrag", &Rigidbody::angularDrag, &Rigidbody::setAngularDrag)
        .property("useGravity", &Rigidbody::useGravity, &Rigidbody::setUseGravity)
        .property("isKinematic", &Rigidbody::isKinematic, &Rigidbody::setIsKinematic)
        .property("constraints", &Rigidbody::constraintList, &Rigidbody::setConstraintList)
        .property("velocity", &Rigidbody::velocity, &Rigidbody::setVelocity)
        .property("angularVelocity", &Rigidbody::angularVelocity, &Rigidbody::setAngularVelocity)
        .readOnly("position", &Rigidbody::position)
        .readOnly("worldCenterOfMass", &Rigidbody::worldCenterOfMass)
        .method("addForce", static_cast<WithVector>(&Rigidbody::addForce))
        .method("addRelativeForce", static_cast<WithVector>(&Rigidbody::addRelativeForce))
        .method("addTorque", static_cast<WithVector>(&Rigidbody::addTorque))
        .method("addRelativeTorque", static_cast<WithVector>(&Rigidbody::addRelativeTorque))
        .method("movePosition", &Rigidbody::movePosition)
        .method("moveRotation", &Rigidbody::moveRotation)
        .method("setIsKinematic", &Rigidbody::setIsKinematic)
        .method("setUseGravity", &Rigidbody::setUseGravity)
        .method("setEnabled", &Behaviour::setEnabled);
}

Rigidbody::~Rigidbody() {
    // Only the world's own teardown destroys a rigid body that is still in the physics world.
    if (systemIndex_ >= 0)
        if (PhysicsSystem* s = PhysicsSystem::find()) s->forgetRigidbody(*this);
}

void Rigidbody::onEnable() { PhysicsSystem::get().addRigidbody(*this); }

void Rigidbody::onDisable() {
    if (PhysicsSystem* s = PhysicsSystem::find()) s->removeRigidbody(*this);
}

// ---- settings --------------------------------------------------------------------------------

namespace {

// Whether `value` may stand in the body's `field`: a finite number above 0 (at least 0 with
// `zeroAllowed`). When not, says so and the field keeps its value.
bool acceptable(const Rigidbody& body, const char* field, float value, bool zeroAllowed) {
    if (std::isfinite(value) && (zeroAllowed ? value >= 0.0f : value > 0.0f)) return true;
    Console::error(std::string("Rigidbody.") + field + " on '" + body.sceneObject().path() +
                   "' must be a finite number " + (zeroAllowed ? ">= 0" : "> 0") + ", got " + std::to_string(value));
    return false;
}

} // namespace

// Mass is a divisor in integrateAlone() and in the impulse cases below, so 0 is refused.
void Rigidbody::setMass(float mass) {
    if (!acceptable(*this, "mass", mass, false)) return;
    mass_ = mass;
    if (systemIndex_ >= 0) PhysicsSystem::get().rigidbodyChanged(*this);
}

void Rigidbody::setDrag(float drag) {
    if (!acceptable(*this, "drag", drag, true)) return;
    drag_ = drag;
    if (systemIndex_ >= 0) PhysicsSystem::get().rigidbodyChanged(*this);
}

void Rigidbody::setAngularDrag(float drag) {
    if (!acceptable(*this, "angularDrag", drag, true)) return;
    angularDrag_ = drag;
    if (systemIndex_ >= 0) PhysicsSystem::get().rigidbodyChanged(*this);
}

void Rigidbody::setUseGravity(bool use) {
    useGravity_ = use;
    if (systemIndex_ >= 0) PhysicsSystem::get().rigidbodyChanged(*this);
}

void Rigidbody::setIsKinematic(bool kinematic) {
    if (isKinematic_ == kinematic) return;
    if (kinematic) {
        // The simulated motion stops where it is.
        velocity_ = {};
        angularVelocity_ = {};
    }
    isKinematic_ = kinematic;
    if (systemIndex_ >= 0) PhysicsSystem::get().rigidbodyChanged(*this);
}

void Rigidbody::setConstraints(RigidbodyConstraints constraints) {
    constraints_ = constraints;
    if (systemIndex_ >= 0) PhysicsSystem::get().rigidbodyChanged(*this);
}

// Splits the mask into single axes in the order of kSingleFlags; no constraints give an empty
// list.
std::vector<RigidbodyConstraints> Rigidbody::constraintList() const {
    std::vector<RigidbodyConstraints> out;
    for (RigidbodyConstraints flag : kSingleFlags)
        if (any(constraints_ & flag)) out.push_back(flag);
    return out;
}

// Replaces the whole mask: duplicates merge, and an empty list frees every axis.
void Rigidbody::setConstraintList(std::vector<RigidbodyConstraints> list) {
    RigidbodyConstraints all = RigidbodyConstraints::None;
    for (RigidbodyConstraints flag : list) all = all | flag;
    setConstraints(all);
}

// ---- state -----------------------------------------------------------------------------------

Collider* Rigidbody::driver() const {
    // A collider can be the chosen driver while it is out of the physics world; it then counts as
    // none, and callers fall back on the stored fields.
    Collider* d = driver_.get();
    return d && d->isInPhysicsWorld() ? d : nullptr;
}

// Checks both things the callers go on to dereference, so after true they test neither driver()
// nor find() again.
bool Rigidbody::hasBody() const { return driver() && PhysicsSystem::find(); }

bool Rigidbody::controlled() const { return sceneObject().getComponent<CharacterController>() != nullptr; }

bool Rigidbody::isSleeping() const {
    return hasBody() && !isKinematic_ && PhysicsSystem::find()->world().isSleeping(driver()->physicsBody());
}

void Rigidbody::wakeUp() {
    if (hasBody()) PhysicsSystem::find()->world().wakeUp(driver()->physicsBody());
}

// The stored velocity_ may lag behind a simulated body, so the live value is read from the world
// whenever there is one.
Vector3 Rigidbody::velocity() const {
    if (hasBody()) return fromPhysics(PhysicsSystem::find()->world().velocity(driver()->physicsBody()));
    return velocity_;
}

void Rigidbody::setVelocity(Vector3 velocity) {
    velocity_ = velocity;
    if (hasBody()) PhysicsSystem::find()->world().setVelocity(driver()->physicsBody(), toPhysics(velocity));
}

Vector3 Rigidbody::angularVelocity() const {
    if (hasBody()) return fromPhysics(PhysicsSystem::find()->world().angularVelocity(driver()->physicsBody()));
    return angularVelocity_;
}

void Rigidbody::setAngularVelocity(Vector3 angularVelocity) {
    angularVelocity_ = angularVelocity;
    if (hasBody())
        PhysicsSystem::find()->world().setAngularVelocity(driver()->physicsBody(), toPhysics(angularVelocity));
}

Vector3 Rigidbody::position() const { return transform().position(); }

Quaternion Rigidbody::rotation() const { return transform().rotation(); }

Vector3 Rigidbody::worldCenterOfMass() const {
    if (hasBody()) return fromPhysics(PhysicsSystem::find()->world().worldCentreOfMass(driver()->physicsBody()));
    return transform().position();
}

// ---- forces ----------------------------------------------------------------------------------

void Rigidbody::addForce(Vector3 force, ForceMode mode) {
    if (isKinematic_) return;
    if (hasBody()) {
        PhysicsSystem::find()->world().addForce(driver()->physicsBody(), toPhysics(force), toPhysics(mode));
        return;
    }
    if (!alone()) return; // not simulated, or moved by its controller
    // For a mass of 2 and a step of 0.02, a Force of 10 and an Acceleration of 5 both store 10,
    // which integrateAlone() turns into 10 / 2 * 0.02 = 0.1 of velocity before drag. An Impulse of
    // 10 and a VelocityChange of 5 both add 5 at once, with no step involved.
    switch (mode) {
    case ForceMode::Force: pendingForce_ += force; break;
    case ForceMode::Acceleration: pendingForce_ += force * mass_; break;
    case ForceMode::Impulse: velocity_ += force / mass_; break;
    case ForceMode::VelocityChange: velocity_ += force; break;
    }
}

void Rigidbody::addRelativeForce(Vector3 force, ForceMode mode) { addForce(transform().rotation() * force, mode); }

void Rigidbody::addTorque(Vector3 torque, ForceMode mode) {
    if (isKinematic_) return;
    if (hasBody()) {
        PhysicsSystem::find()->world().addTorque(driver()->physicsBody(), toPhysics(torque), toPhysics(mode));
        return;
    }
    if (!alone()) return;
    // Without a shape there is no inertia to speak of: the mass stands in for it.
    switch (mode) {
    case ForceMode::Force: pendingTorque_ += torque; break;
    case ForceMode::Acceleration: pendingTorque_ += torque * mass_; break;
    case ForceMode::Impulse: angularVelocity_ += torque / mass_; break;
    case ForceMode::VelocityChange: angularVelocity_ += torque; break;
    }
}

void Rigidbody::addRelativeTorque(Vector3 torque, ForceMode mode) { addTorque(transform().rotation() * torque, mode); }

void Rigidbody::addForceAtPosition(Vector3 force, Vector3 position, ForceMode mode) {
    if (isKinematic_) return;
    if (hasBody()) {
        PhysicsSystem::find()->world().addForceAtPosition(driver()->physicsBody(), toPhysics(force),
                                                          toPhysics(position), toPhysics(mode));
        return;
    }
    // With no body there is no lever arm: `position` is dropped and no spin results.
    addForce(force, mode);
}

void Rigidbody::addExplosionForce(float explosionForce, Vector3 explosionPosition, float explosionRadius,
                                  float upwardsModifier, ForceMode mode) {
    if (isKinematic_) return;
    if (hasBody()) {
        PhysicsSystem::find()->world().addExplosionForce(driver()->physicsBody(), explosionForce,
                                                         toPhysics(explosionPosition), explosionRadius,
                                                         upwardsModifier, toPhysics(mode));
        return;
    }
    const Vector3 at = transform().position();
    const float distance = Vector3::distance(at, explosionPosition);
    // Also keeps the falloff below from going negative; at exactly the radius it is 0.
    if (explosionRadius > 0.0f && distance > explosionRadius) return;
    // Radius 10 at distance 4 leaves 0.6, so a force of 500 pushes with 300. A radius of 0 or less
    // skips the division and gives the full force.
    const float falloff = explosionRadius > 0.0f ? 1.0f - distance / explosionRadius : 1.0f;
    // The lowered centre affects only the direction, not the distance above. With a modifier of 2
    // and a body 4 to the side at the same height, (4, 2, 0) becomes about (0.89, 0.45, 0), which
    // lifts the body.
    const Vector3 direction = (at - (explosionPosition - Vector3(0, upwardsModifier, 0))).normalized();
    addForce(direction * (explosionForce * falloff), mode);
}

void Rigidbody::movePosition(Vector3 position) {
    moveTarget_ = position;
    // Must come before the flag is set: queueMove() returns at once when a move or turn is already
    // waiting, so in the other order the body would not be queued.
    queueMove();
    movePending_ = true;
}

void Rigidbody::moveRotation(Quaternion rotation) {
    turnTarget_ = rotation.normalized();
    queueMove();
    turnPending_ = true;
}

// The physics world looks only at the rigid bodies that asked; once a step, whatever is waiting.
// Out of the world, the move waits until the body is added again.
void Rigidbody::queueMove() {
    // A move and a turn asked for in the same step share one entry in the queue, and a repeated
    // call only replaces the target.
    if (movePending_ || turnPending_ || systemIndex_ < 0) return;
    if (PhysicsSystem* s = PhysicsSystem::find()) s->queueMove(*this);
}

void Rigidbody::freezeComponents(Vector3& linear, Vector3& angular) const {
    const auto frozen = [&](RigidbodyConstraints flag) { return any(constraints_ & flag); };
    if (frozen(RigidbodyConstraints::FreezePositionX)) linear.x = 0.0f;
    if (frozen(RigidbodyConstraints::FreezePositionY)) linear.y = 0.0f;
    if (frozen(RigidbodyConstraints::FreezePositionZ)) linear.z = 0.0f;
    if (frozen(RigidbodyConstraints::FreezeRotationX)) angular.x = 0.0f;
    if (frozen(RigidbodyConstraints::FreezeRotationY)) angular.y = 0.0f;
    if (frozen(RigidbodyConstraints::FreezeRotationZ)) angular.z = 0.0f;
}

void Rigidbody::integrateAlone(float dt, Vector3 gravity) {
    // Taken and cleared ahead of the kinematic test, so forces gathered before a switch to
    // kinematic are dropped and do not act after a switch back.
    const Vector3 force = pendingForce_;
    const Vector3 torque = pendingTorque_;
    pendingForce_ = {};
    pendingTorque_ = {};
    if (isKinematic_) return;
    // Gravity is added after the division, so it pulls equally at any mass. The velocity is
    // updated first, and the position then moves with the new one.
    velocity_ += (force / mass_ + (useGravity_ ? gravity : Vector3{})) * dt;
    // Dividing keeps the factor above 0 and at most 1 however large the drag: drag 5 at 0.02 gives
    // 1 / 1.1, about 0.91. Subtracting drag * dt instead would reverse the motion once the product
    // passed 1.
    velocity_ *= 1.0f / (1.0f + drag_ * dt);
    angularVelocity_ += torque / mass_ * dt;
    angularVelocity_ *= 1.0f / (1.0f + angularDrag_ * dt);
    // Comes after forces, gravity and drag and before the pose changes, so nothing added in this
    // step moves a frozen axis.
    freezeComponents(velocity_, angularVelocity_);
    Transform& t = transform();
    t.setPosition(t.position() + velocity_ * dt);
    const float spin = angularVelocity_.magnitude();
    // The axis is the velocity divided by its length, so a near-zero spin is skipped. Half a turn
    // per second around y, about 3.1416, over 0.02 s makes 3.6 degrees, the unit angleAxis() is
    // given. The new turn stands on the left, so it is applied about the world's axes.
    if (spin > 1e-6f)
        t.setRotation(Quaternion::angleAxis(spin * dt * kDegreesPerRadian, angularVelocity_ / spin) * t.rotation());
}

} // namespace engine
