/*
 * Plays the authored steps one after another in a single routine begun by start(). Waits add up,
 * black-outs included: steps of 3 and 5 seconds, the second with a black-out, fire their events at
 * 3 and at 3 + 5 + 2 = 10 seconds.
 */
#include "game/mission/TimedObjectHandler.h"

#include "engine/data/Reflection.h"

#include "game/mission/UIToggleHandler.h"
#include "game/app/BlackOutFadeInOut.h"

namespace game {

void ObjectsWithTime::describe(engine::TypeBuilder<ObjectsWithTime>& t) {
    t.field("time", &ObjectsWithTime::time)
        .field("isToShowBlackOut", &ObjectsWithTime::isToShowBlackOut)
        .field("wiredEvent", &ObjectsWithTime::wiredEvent);
}

void TimedObjectHandler::describe(engine::TypeBuilder<TimedObjectHandler>& t) {
    t.field("isToDisableUI", &TimedObjectHandler::isToDisableUI)
        .field("objectsWithTime", &TimedObjectHandler::objectsWithTime)
        .method("runSequence", &TimedObjectHandler::runSequence);
}

void TimedObjectHandler::start() { startRoutine(runSequence()); }

engine::Routine TimedObjectHandler::runSequence() {
    for (std::size_t i = 0; i < objectsWithTime.size(); ++i) {
        co_await engine::seconds(objectsWithTime[i].time);
        if (objectsWithTime[i].isToShowBlackOut) {
            BlackOutFadeInOut::Instance->fadeIn();
            co_await engine::seconds(blackOutSeconds); // the event comes behind the black screen
        }
        // Repeated before each event, so the interface is hidden again even if an earlier event
        // showed it; it stays visible during the first wait.
        if (isToDisableUI) UIToggleHandler::Instance->disableUI();
        objectsWithTime[i].wiredEvent.invoke();
    }
    if (isToDisableUI) UIToggleHandler::Instance->enableUI();
}

} // namespace game
