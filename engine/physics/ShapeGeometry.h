#pragma once

// Private to engine/physics: building Bullet shapes from the facade's Shape, and exact closest
// points and ray entries on the shapes the facade uses (box, sphere, capsule, and the height
// field of HeightfieldShape), read from the Bullet object.

#include "engine/physics/PhysicsTypes.h"

#include <btBulletDynamicsCommon.h>

#include <memory>

namespace engine::physics::detail {

class ShapeGeometry {
public:
    // Throws std::invalid_argument (naming `what`) for negative or non-finite sizes. Sizes of 0
    // are raised to a tiny minimum so Bullet never sees a degenerate shape.
    // Height fields are made by HeightfieldShape.
    static std::unique_ptr<btCollisionShape> makeShape(const Shape& shape, const char* what);

    // The point of the object's shape nearest to `p`, in world space; `p` itself when inside
    // (then *inside is set when given).
    static btVector3 closestPoint(const btCollisionObject& object, const btVector3& p,
                                  bool* inside = nullptr);

    // Where a ray from `from` along the unit direction `dir` first enters the object's shape,
    // within maxT: the distance `t` and the outward surface normal. A ray that starts inside the
    // shape does not hit it.
    static bool rayHit(const btCollisionObject& object, const btVector3& from, const btVector3& dir,
                       btScalar maxT, btScalar& t, btVector3& normal);

    // Whether the sphere touches the object's shape (touching counts).
    static bool touchesSphere(const btCollisionObject& object, const btVector3& centre,
                              btScalar radius) {
        bool inside = false;
        const btVector3 q = closestPoint(object, centre, &inside);
        return inside || (q - centre).length2() <= radius * radius;
    }
};

} // namespace engine::physics::detail
