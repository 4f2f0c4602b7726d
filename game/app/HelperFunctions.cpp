/*
 * Collects an object's direct children for callers such as LevelManager, packing the accepted ones
 * to the front.
 */
#include "game/app/HelperFunctions.h"

#include "engine/data/Reflection.h"

namespace game {

std::vector<engine::Ref<engine::SceneObject>> HelperFunctions::GetAllChildSceneObjects(
    const engine::SceneObject& getChildsOfObj, bool includeInActive) {
    const auto& children = getChildsOfObj.children();
    std::vector<engine::Ref<engine::SceneObject>> result(children.size());
    // Moves on only for an accepted child: active, inactive, active gives first, third, empty.
    std::size_t next = 0;
    for (const auto& child : children)
        if (includeInActive || child->activeSelf()) result[next++] = engine::Ref<engine::SceneObject>(child.get());
    return result;
}

} // namespace game
