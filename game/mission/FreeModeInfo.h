#pragma once

#include "engine/data/Reflection.h"

#include <vector>

namespace game {

// The free-roaming mode of the gameplay scene: no time limit, no objective text, no rig choice.
struct FreeModeInfo {
    engine::Ref<engine::Transform> playerPosition;
    engine::Ref<engine::SceneObject> parentLevelObject;
    std::vector<engine::Ref<engine::SceneObject>> objectsToEnable;
    std::vector<engine::Ref<engine::SceneObject>> objectsToDisable;

    static void describe(engine::TypeBuilder<FreeModeInfo>& t) {
        t.field("playerPosition", &FreeModeInfo::playerPosition)
            .field("parentLevelObject", &FreeModeInfo::parentLevelObject)
            .field("objectsToEnable", &FreeModeInfo::objectsToEnable)
            .field("objectsToDisable", &FreeModeInfo::objectsToDisable);
    }
};

} // namespace game
