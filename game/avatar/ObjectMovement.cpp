/*
 * Moves an authored object to its paired point, copying position and Euler angles but not scale,
 * then switches it on. A bad index throws before anything has moved.
 */
#include "game/avatar/ObjectMovement.h"

#include <stdexcept>

namespace game {

void ObjectMovement::setPositionAtIndex(int index) {
    if (index < 0 || index >= static_cast<int>(values.size()))
        throw std::out_of_range("ObjectMovement: entry " + std::to_string(index) + " is not one of the " +
                                std::to_string(values.size()) + " entries");
    const Entries& entry = values[static_cast<std::size_t>(index)];
    engine::Transform& point = *entry.transform;
    entry.sceneObject->transform().setPosition(point.position());
    entry.sceneObject->transform().setEulerAngles(point.eulerAngles());
    entry.sceneObject->setActive(true);
}

} // namespace game
