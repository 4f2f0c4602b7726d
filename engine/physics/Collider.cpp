/*
 * Ties a collider's lifetime and its property changes to the physics world. onEnable hands the
 * collider to the PhysicsSystem and onDisable takes it out. In between, systemIndex_ is 0 or more,
 * and only then are a new trigger flag or shape passed on; outside the world a new flag is just
 * stored. Leaving, changing and destruction go through find() and do nothing when it returns null.
 */
#include "engine/physics/Collider.h"

#include "engine/data/Reflection.h"
#include "engine/log/Console.h"
#include "engine/physics/PhysicsMath.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"

namespace engine {

void Collider::describe(TypeBuilder<Collider>& t) {
    t.property("isTrigger", &Collider::isTrigger, &Collider::setIsTrigger)
        .property("navigationStatic", &Collider::navigationStatic, &Collider::setNavigationStatic)
        .property("navigationArea", &Collider::navigationArea, &Collider::setNavigationArea)
        .readOnly("isInPhysicsWorld", &Collider::isInPhysicsWorld)
        .method("setIsTrigger", &Collider::setIsTrigger)
        .method("setEnabled", &Behaviour::setEnabled);
}

Collider::~Collider() {
    // Only the world's own teardown destroys a collider that is still in the physics world
    // (everything else disables it first).
    if (systemIndex_ >= 0)
        if (PhysicsSystem* s = PhysicsSystem::find()) s->forgetCollider(*this);
}

void Collider::setIsTrigger(bool trigger) {
    if (isTrigger_ == trigger) return;
    isTrigger_ = trigger;
    if (systemIndex_ >= 0)
        if (PhysicsSystem* s = PhysicsSystem::find()) s->colliderChanged(*this);
}

void Collider::setNavigationArea(int area) {
    // A refused area leaves the old value in place: after 3, a call with 16 logs an error and
    // navigationArea_ stays 3.
    if (area < 0 || area > 15) {
        Console::error(typeName() + ".navigationArea: area " + std::to_string(area) + " is outside 0..15");
        return;
    }
    navigationArea_ = area;
}

Rigidbody* Collider::attachedRigidbody() const {
    // In the world, the reference kept by the PhysicsSystem answers. Outside it, the search climbs
    // from the collider's own object, so the nearest rigid body wins.
    if (systemIndex_ >= 0) return rigidbody_.get();
    for (const SceneObject* o = &sceneObject(); o; o = o->parent())
        if (Rigidbody* rb = o->getComponent<Rigidbody>()) return rb;
    return nullptr;
}

Vector3 Collider::closestPoint(Vector3 position) const {
    if (systemIndex_ < 0) return position;
    const PhysicsSystem* s = PhysicsSystem::find();
    if (!s) return position;
    return physics_math::fromPhysics(s->world().closestPoint(body_, physics_math::toPhysics(position)));
}

void Collider::onEnable() { PhysicsSystem::get().addCollider(*this); }

void Collider::onDisable() {
    if (PhysicsSystem* s = PhysicsSystem::find()) s->removeCollider(*this);
}

void Collider::shapeChanged() {
    if (systemIndex_ >= 0)
        if (PhysicsSystem* s = PhysicsSystem::find()) s->colliderChanged(*this);
}

} // namespace engine
