/*
 * Keeps a capsule's dimensions in object space and scales them into a physics shape on request.
 * The setters for centre, radius and height store the value and then call shapeChanged(), while
 * the direction is held at 1.
 */
#include "engine/physics/CapsuleCollider.h"

#include "engine/data/Reflection.h"
#include "engine/log/Console.h"
#include "engine/physics/PhysicsMath.h"
#include "engine/scene/SceneObject.h"

#include <algorithm>

namespace engine {

using namespace physics_math;

void CapsuleCollider::describe(TypeBuilder<CapsuleCollider>& t) {
    t.base<Collider>()
        .property("center", &CapsuleCollider::center, &CapsuleCollider::setCenter)
        .property("radius", &CapsuleCollider::radius, &CapsuleCollider::setRadius)
        .property("height", &CapsuleCollider::height, &CapsuleCollider::setHeight)
        .property("direction", &CapsuleCollider::direction, &CapsuleCollider::setDirection);
}

void CapsuleCollider::setCenter(Vector3 c) {
    center_ = c;
    shapeChanged();
}

void CapsuleCollider::setRadius(float r) {
    radius_ = r;
    shapeChanged();
}

void CapsuleCollider::setHeight(float h) {
    height_ = h;
    shapeChanged();
}

void CapsuleCollider::setDirection(int axis) {
    // Another axis is reported but not refused, and no shapeChanged() follows because shapeFor()
    // doesn't read the direction.
    if (axis != 1) {
        Console::warning("CapsuleCollider.direction " + std::to_string(axis) +
                         ": capsules stand along the object's y axis (direction 1) only; using 1");
    }
    direction_ = 1;
}

physics::Shape CapsuleCollider::shapeFor(Vector3 lossyScale) const {
    // Mirroring must not turn the radius or height negative: radius 0.5 and height 2 at scale (2,
    // 3, -4) give 2 and 6. The centre takes the signed scale.
    const Vector3 s = absolute(lossyScale);
    return physics::Shape::capsule(radius_ * std::max(s.x, s.z), height_ * s.y,
                                   toPhysics(Vector3::scale(center_, lossyScale)));
}

} // namespace engine
