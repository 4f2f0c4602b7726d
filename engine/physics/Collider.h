#pragma once

#include "engine/core/Ref.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/PhysicsTypes.h"

#include <cstdint>
#include "engine/scene/Behaviour.h"

namespace engine {

class PhysicsSystem;
class Rigidbody;
template <class T>
class TypeBuilder;

// The base of every collider: a shape on a scene object that takes part in the fixed step.
//
// A collider joins the physics world when it is enabled on an active object and leaves it when
// disabled, deactivated or destroyed; its contacts then end without exit callbacks. Its body is
// - the rigid body on its own object or, failing that, on its nearest parent (the "attached"
//   rigid body): the first collider of a rigid body drives it, dynamic or kinematic; the others
//   follow the rigid body's object as kinematic shapes and never touch each other;
// - otherwise static: it does not move by itself, but follows its object when a script moves it.
// Shapes are sized by the object's lossy scale (negative scales count as positive).
//
// Trigger and collision callbacks go to the behaviours on the collider's object and, when they
// differ, on its rigid body's object; they name the other collider, whose tag and layer are
// those of its sceneObject(). As with the engine this game was designed on, behaviours receive
// them whether enabled or not (so a callback may enable its own behaviour), but never on an
// inactive object.
class Collider : public Behaviour {
public:
    ~Collider() override;
    static void describe(TypeBuilder<Collider>& t);

    bool isTrigger() const { return isTrigger_; }
    void setIsTrigger(bool trigger);
    // Marks the collider as level geometry for navigation mesh builds (NavMeshSurface).
    bool navigationStatic() const { return navigationStatic_; }
    void setNavigationStatic(bool v) { navigationStatic_ = v; }
    // The navigation area of that geometry: 0 walkable, 1 not walkable, 2..15 walkable at a cost.
    int navigationArea() const { return navigationArea_; }
    void setNavigationArea(int area);

    // The rigid body this collider belongs to (nullptr for a static collider).
    Rigidbody* attachedRigidbody() const;
    // Whether the collider has a body in the physics world now, and its handle there (null when
    // it has none).
    bool isInPhysicsWorld() const { return !body_.isNull(); }
    physics::BodyId physicsBody() const { return body_; }
    // The point of the collider nearest to `position` (`position` itself when inside it, and
    // when the collider is not in the physics world).
    Vector3 closestPoint(Vector3 position) const;

    void onEnable() override;
    void onDisable() override;

    // The shape in its object's own space, sized by `lossyScale`.
    virtual physics::Shape shapeFor(Vector3 lossyScale) const = 0;

protected:
    // A size field changed: the body takes the new shape at once.
    void shapeChanged();

private:
    friend class PhysicsSystem;
    bool isTrigger_ = false;
    bool navigationStatic_ = false;
    int navigationArea_ = 0;

    // Kept by the PhysicsSystem while the collider is in the world.
    physics::BodyId body_;
    int systemIndex_ = -1;
    bool isController_ = false;
    bool poseErrorShown_ = false;
    Ref<Rigidbody> rigidbody_;
    Vector3 syncedScale_; // its pose is the PhysicsSystem's, kept by body slot
    int syncedLayer_ = 0;
};

} // namespace engine
