#pragma once

#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

namespace engine {

class CharacterController;
class Collider;
class Rigidbody;
class SceneObject;
class Transform;

// One obstacle a character controller met during move(), sent to the behaviours on the
// controller's own object (onControllerColliderHit) before move() returns.
struct ControllerColliderHit {
    Ref<CharacterController> controller;
    Ref<Collider> collider;      // what was hit
    Ref<Rigidbody> rigidbody;    // its rigid body (empty without one)
    Ref<SceneObject> gameObject; // the hit collider's object
    Vector3 point;               // on the hit collider's surface
    Vector3 normal;              // that surface's normal there
    Vector3 moveDirection;       // unit direction of the sweep that met it
    float moveLength = 0.0f;     // how far that sweep travelled before meeting it

    // The hit collider's transform (nullptr when it is gone).
    Transform* transform() const;
};

} // namespace engine
