/*
 * Leads the player through a list of checkpoints with one active at a time. start collects and
 * checks them, activates the current one and finds the counter text; each CheckpointCovered call
 * then moves the index on or, at the last, invokes the completion event. The counter is derived
 * from the index and lastCovered_, so it needs no count of its own.
 */
#include "game/mission/CheckPointCollectorManager.h"

#include "engine/data/Reflection.h"
#include "engine/scene/World.h"
#include "game/app/HelperFunctions.h"

#include <stdexcept>

namespace game {

void CheckPointCollectorManager::describe(engine::TypeBuilder<CheckPointCollectorManager>& t) {
    t.field("checkPointCountTextTag", &CheckPointCollectorManager::checkPointCountTextTag)
        .field("lastCheckPointCompletionEvent", &CheckPointCollectorManager::lastCheckPointCompletionEvent)
        .field("currentCheckPoint", &CheckPointCollectorManager::currentCheckPoint)
        .state("checkpoints", &CheckPointCollectorManager::checkpoints)
        .state("checkPointCountText", &CheckPointCollectorManager::checkPointCountText)
        .readOnly("counterText", &CheckPointCollectorManager::counterText)
        .method("CheckpointCovered", &CheckPointCollectorManager::CheckpointCovered);
}

void CheckPointCollectorManager::start() {
    checkpoints = HelperFunctions::GetAllChildSceneObjects(sceneObject(), true);
    if (checkpoints.empty())
        throw std::runtime_error("CheckPointCollectorManager: '" + sceneObject().name() +
                                 "' has no children to use as checkpoints");
    // The index can be authored, so it is checked before it is used to access the list.
    if (currentCheckPoint < 0 || currentCheckPoint >= static_cast<int>(checkpoints.size()))
        throw std::runtime_error("CheckPointCollectorManager: currentCheckPoint " + std::to_string(currentCheckPoint) +
                                 " is not one of the " + std::to_string(checkpoints.size()) + " checkpoints");
    // All go off first, whatever their authored state, so that just the current one shows.
    for (const auto& checkpoint : checkpoints) checkpoint->setActive(false);
    checkpoints[static_cast<std::size_t>(currentCheckPoint)]->setActive(true);
    engine::SceneObject* counter = engine::World::current().findWithTag(checkPointCountTextTag);
    if (!counter)
        throw std::runtime_error("CheckPointCollectorManager: no active object is tagged '" + checkPointCountTextTag +
                                 "' for the checkpoint counter");
    checkPointCountText = counter->getComponent<engine::Text>();
    showCounter();
}

void CheckPointCollectorManager::CheckpointCovered() {
    const int count = static_cast<int>(checkpoints.size());
    // at() throws if the call comes before start has filled the list.
    checkpoints.at(static_cast<std::size_t>(currentCheckPoint))->setActive(false);
    if (currentCheckPoint < count - 1) {
        ++currentCheckPoint;
        checkpoints[static_cast<std::size_t>(currentCheckPoint)]->setActive(true);
    } else {
        // Set before the event, so a listener that asks for counterText() already gets the full
        // count.
        lastCovered_ = true;
        lastCheckPointCompletionEvent.invoke();
    }
    showCounter();
}

std::string CheckPointCollectorManager::counterText() const {
    // With 3 checkpoints, covering the first moves the index to 1: "1 / 3". Covering the third
    // leaves the index at 2, and the flag adds the missing one: "3 / 3".
    const int covered = currentCheckPoint + (lastCovered_ ? 1 : 0);
    return std::to_string(covered) + " / " + std::to_string(checkpoints.size());
}

void CheckPointCollectorManager::showCounter() { checkPointCountText->setText(counterText()); }

} // namespace game
