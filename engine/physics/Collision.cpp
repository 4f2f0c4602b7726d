/*
 * Gives callback receivers checked access to a collision's contact points and to the other side's
 * transform.
 */
#include "engine/physics/Collision.h"

#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

#include <stdexcept>
#include <string>

namespace engine {

const ContactPoint& Collision::getContact(int index) const {
    // The bound is contactCount, not the array's size: with two contacts, index 2 throws although
    // that slot exists.
    if (index < 0 || index >= contactCount) {
        throw std::out_of_range("Collision::getContact: index " + std::to_string(index) + " is outside 0.." +
                                std::to_string(contactCount - 1));
    }
    return contactPoints[static_cast<std::size_t>(index)];
}

Transform* Collision::transform() const {
    SceneObject* o = gameObject.get();
    return o ? &o->transform() : nullptr;
}

} // namespace engine
