/*
 * Stores a box's centre and size and turns them into a physics shape; each setter writes its field
 * before calling shapeChanged().
 */
#include "engine/physics/BoxCollider.h"

#include "engine/data/Reflection.h"
#include "engine/physics/PhysicsMath.h"

namespace engine {

using namespace physics_math;

void BoxCollider::describe(TypeBuilder<BoxCollider>& t) {
    t.base<Collider>()
        .property("center", &BoxCollider::center, &BoxCollider::setCenter)
        .property("size", &BoxCollider::size, &BoxCollider::setSize);
}

void BoxCollider::setCenter(Vector3 c) {
    center_ = c;
    shapeChanged();
}

void BoxCollider::setSize(Vector3 s) {
    size_ = s;
    shapeChanged();
}

physics::Shape BoxCollider::shapeFor(Vector3 lossyScale) const {
    // Extents need the absolute scale, but the centre keeps its sign: at scale -3, size 2 gives
    // half extent 3 and centre 1 moves to -3.
    const Vector3 scale = absolute(lossyScale);
    return physics::Shape::box(toPhysics(Vector3::scale(size_, scale) * 0.5f), toPhysics(Vector3::scale(center_, lossyScale)));
}

} // namespace engine
