#pragma once

#include "engine/data/Reflection.h"

#include <vector>

namespace game {

// Scene-graph utilities shared by the screens and the mission scripting.
class HelperFunctions : public engine::Component {
public:
    static void describe(engine::TypeBuilder<HelperFunctions>&) {}

    // The direct children of `getChildsOfObj` in their order: every child when `includeInActive`,
    // otherwise only those whose own active flag is set. The result always has one slot per child;
    // the slots of skipped children are left empty at its end.
    static std::vector<engine::Ref<engine::SceneObject>> GetAllChildSceneObjects(const engine::SceneObject& getChildsOfObj,
                                                                                 bool includeInActive);
};

} // namespace game
