#pragma once

#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

namespace engine {

class Collider;
class Rigidbody;
class Transform;
template <class T>
class TypeBuilder;

// The result of a ray or sphere cast. For a sphere cast `distance` is how far the sphere's
// centre travelled and `point` lies on the surface that was met.
struct RaycastHit {
    Vector3 point;
    Vector3 normal;
    float distance = 0.0f;
    Ref<Collider> collider;
    Ref<Rigidbody> rigidbody; // the collider's rigid body (empty without one)
    Ref<Transform> transform; // the rigid body's transform, else the collider's

    static void describe(TypeBuilder<RaycastHit>& t);
};

} // namespace engine
