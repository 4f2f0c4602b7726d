#pragma once

#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/physics/ContactPoint.h"

#include <array>
#include <span>

namespace engine {

class Collider;
class Rigidbody;
class SceneObject;
class Transform;

// What a collision callback learns about the other side. A collision enter carries up to four
// contact points; a collision exit carries none.
struct Collision {
    static constexpr int kMaxContacts = 4;

    Ref<Collider> collider;      // the other collider
    Ref<Rigidbody> rigidbody;    // the other collider's rigid body (empty without one)
    Ref<SceneObject> gameObject; // the other rigid body's object, else the other collider's
    // The other side's velocity minus the receiver's, as they were just before the step that
    // brought them together.
    Vector3 relativeVelocity;
    std::array<ContactPoint, kMaxContacts> contactPoints{};
    int contactCount = 0;

    std::span<const ContactPoint> contacts() const {
        return {contactPoints.data(), static_cast<std::size_t>(contactCount)};
    }
    // Throws std::out_of_range for an index outside 0..contactCount-1.
    const ContactPoint& getContact(int index) const;
    // The transform of gameObject (nullptr when it is gone).
    Transform* transform() const;
};

} // namespace engine
