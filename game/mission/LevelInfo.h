#pragma once

#include "engine/data/Reflection.h"
#include "game/mission/ObjectiveInfo.h"
#include "game/mission/Players.h"

#include <vector>

namespace game {

// One numbered level of the gameplay scene; its index in the game manager's table is its number.
struct LevelInfo {
    engine::Ref<engine::Transform> playerPosition; // the rig's start pose
    float levelTimeInMinutes = 0.0f;               // handed to the mission timer
    engine::Ref<engine::SceneObject> parentLevelObject;
    ::game::Players Players = ::game::Players::FirstPersonPlayer;
    ObjectiveInfo objectiveInfo;
    std::vector<engine::Ref<engine::SceneObject>> objectsToEnable;
    std::vector<engine::Ref<engine::SceneObject>> objectsToDisable;

    static void describe(engine::TypeBuilder<LevelInfo>& t) {
        t.field("playerPosition", &LevelInfo::playerPosition)
            .field("levelTimeInMinutes", &LevelInfo::levelTimeInMinutes)
            .field("parentLevelObject", &LevelInfo::parentLevelObject)
            .field("Players", &LevelInfo::Players)
            .field("objectiveInfo", &LevelInfo::objectiveInfo)
            .field("objectsToEnable", &LevelInfo::objectsToEnable)
            .field("objectsToDisable", &LevelInfo::objectsToDisable);
    }
};

} // namespace game
