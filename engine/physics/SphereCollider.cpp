/*
 * Stores a sphere in the object's own units and produces the scaled physics shape on request. Both
 * setters store the value before calling shapeChanged.
 */
#include "engine/physics/SphereCollider.h"

#include "engine/data/Reflection.h"
#include "engine/physics/PhysicsMath.h"

#include <algorithm>

namespace engine {

using namespace physics_math;

void SphereCollider::describe(TypeBuilder<SphereCollider>& t) {
    t.base<Collider>()
        .property("center", &SphereCollider::center, &SphereCollider::setCenter)
        .property("radius", &SphereCollider::radius, &SphereCollider::setRadius);
}

void SphereCollider::setCenter(Vector3 c) {
    center_ = c;
    shapeChanged();
}

void SphereCollider::setRadius(float r) {
    radius_ = r;
    shapeChanged();
}

physics::Shape SphereCollider::shapeFor(Vector3 lossyScale) const {
    const Vector3 s = absolute(lossyScale);
    // The centre keeps the scale's sign and the radius does not: scale (-2, 1, 1) turns radius 0.5
    // into 1 and centre x 1 into -2.
    return physics::Shape::sphere(radius_ * std::max({s.x, s.y, s.z}), toPhysics(Vector3::scale(center_, lossyScale)));
}

} // namespace engine
