#pragma once

#include "engine/scene/SceneObject.h"

#include <string_view>

namespace game {

// Finds components of a type known here only by its registered name: a component of a later
// subsystem or of a package (the map navigation, the rigid body). Nothing is found
// while no such type is registered.
class ComponentLookup {
public:
    // The first such component on `root` or below it, in hierarchy order (objects that are not
    // active in the hierarchy are searched only with `includeInactive`).
    static engine::Component* findInChildren(const engine::SceneObject& root, std::string_view typeName,
                                             bool includeInactive);
    // Such a component on `object` itself.
    static engine::Component* find(const engine::SceneObject& object, std::string_view typeName);
    // Sets a described bool field of `component`; false when it has no such field.
    static bool setBool(engine::Component& component, std::string_view fieldName, bool value);
};

} // namespace game
