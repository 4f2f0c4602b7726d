/*
 * Makes the mission types known to the type registry and arranges the reset of their static state.
 * The add calls take effect at once, while the lambda is only handed to the reset registry to be
 * run later. A new mission type needs its line in the first part, and a new static that must not
 * carry over between worlds needs one in the second.
 */
#include "game/mission/Register.h"

#include "engine/core/ResetRegistry.h"
#include "engine/data/TypeRegistry.h"
#include "game/mission/CheckPointCollectorManager.h"
#include "game/mission/CollisionHandler.h"
#include "game/mission/Comment.h"
#include "game/mission/EnemyManager.h"
#include "game/mission/GameManager.h"
#include "game/mission/MultipleFunctionsHandler.h"
#include "game/mission/ObjectsDefiner.h"
#include "game/mission/ParkingHandler.h"
#include "game/mission/TagSelector.h"
#include "game/mission/TimedObjectActivator.h"
#include "game/mission/TimedObjectHandler.h"
#include "game/mission/TriggerHandler.h"
#include "game/mission/Timer.h"
#include "game/mission/UIToggleHandler.h"

namespace game {

void registerMissionTypes(engine::TypeRegistry& registry) {
    registry.add<Timer>();
    registry.add<UIToggleHandler>();
    registry.add<GameManager>();
    registry.add<EnemyManager>();
    registry.add<TriggerDetails>();
    registry.add<TriggerHandler>();
    registry.add<CollisionDetails>();
    registry.add<CollisionHandler>();
    registry.add<CheckPointCollectorManager>();
    registry.add<ParkingHandler>();
    registry.add<ObjectsWithTime>();
    registry.add<TimedObjectHandler>();
    // Plain records with a describe function of their own, like this one, go through the same add
    // call as the components.
    registry.add<MultipleFunctions>();
    registry.add<MultipleFunctionsHandler>();
    registry.add<TimedObjectActivator>();
    registry.add<ObjectsDefiner>();
    registry.add<Comment>();
    registry.add<TagSelector>();

    // A new world starts as a new process would: no instances, the outcome back to its start value.
    engine::ResetRegistry::add([] {
        // Instance is static and outlives the world; without the reset a new world would begin
        // with the previous world's timer in it.
        Timer::Instance.reset();
        UIToggleHandler::Instance.reset();
        GameManager::Instance.reset();
        EnemyManager::Instance.reset();
        GameManager::levelCompleteStatus = LevelCompleteStatus::Successful;
    });
}

} // namespace game
