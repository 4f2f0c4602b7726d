#include "game/mission/Register.h"

#include "engine/core/ResetRegistry.h"
#include "engine/data/TypeRegistry.h"
#include "game/mission/GameManager.h"
#include "game/mission/Timer.h"
#include "game/mission/UIToggleHandler.h"

namespace game {

void registerMissionTypes(engine::TypeRegistry& registry) {
    registry.add<Timer>();
    registry.add<UIToggleHandler>();
    registry.add<GameManager>();

    // A new world starts as a new process would: no instances, the outcome back to its start value.
    engine::ResetRegistry::add([] {
        Timer::Instance.reset();
        UIToggleHandler::Instance.reset();
        GameManager::Instance.reset();
        GameManager::levelCompleteStatus = LevelCompleteStatus::Successful;
    });
}

} // namespace game
