/*
 * Routes the physics callbacks for entry, stay and exit into one shared reaction. A callback
 * checks its own switch and hands react() a member pointer to its settings; react() matches the
 * collider's tag and either calls act() directly or starts delayedAction(), which ends in the same
 * act().
 */
#include "game/mission/TriggerHandler.h"

#include "engine/data/Reflection.h"
#include "engine/physics/Collider.h"
#include "engine/scene/World.h"
#include "game/mission/ObjectSwitching.h"

namespace game {

void TriggerDetails::describe(engine::TypeBuilder<TriggerDetails>& t) {
    t.field("isDelay", &TriggerDetails::isDelay)
        .field("isToDestroyOnTrigger", &TriggerDetails::isToDestroyOnTrigger)
        .field("isToEnableObjects", &TriggerDetails::isToEnableObjects)
        .field("isToDisableObjects", &TriggerDetails::isToDisableObjects)
        .field("delay", &TriggerDetails::delay)
        .field("destroyTime", &TriggerDetails::destroyTime)
        .field("objectsToEnable", &TriggerDetails::objectsToEnable)
        .field("objectsToDisable", &TriggerDetails::objectsToDisable)
        .field("triggerEvent", &TriggerDetails::triggerEvent);
}

void TriggerHandler::describe(engine::TypeBuilder<TriggerHandler>& t) {
    t.field("comparingTag", &TriggerHandler::comparingTag)
        .field("isTriggerEnter", &TriggerHandler::isTriggerEnter)
        .field("triggerEnterDetails", &TriggerHandler::triggerEnterDetails)
        .field("isTriggerStay", &TriggerHandler::isTriggerStay)
        .field("triggerStayDetails", &TriggerHandler::triggerStayDetails)
        .field("isTriggerExit", &TriggerHandler::isTriggerExit)
        .field("triggerExitDetails", &TriggerHandler::triggerExitDetails);
}

void TriggerHandler::onTriggerEnter(engine::Collider& other) {
    if (isTriggerEnter) react(other, &TriggerHandler::triggerEnterDetails);
}

void TriggerHandler::onTriggerStay(engine::Collider& other) {
    if (isTriggerStay) react(other, &TriggerHandler::triggerStayDetails);
}

void TriggerHandler::onTriggerExit(engine::Collider& other) {
    if (isTriggerExit) react(other, &TriggerHandler::triggerExitDetails);
}

// The loop runs once per match tagMatches() reports: 0 does nothing, while 2 acts twice in a row
// or, with a delay, starts two routines. For the stay settings this happens again on the next
// physics step, so delayed actions can overlap.
void TriggerHandler::react(engine::Collider& other, Details details) {
    const int matches = tagMatches(comparingTag, other.sceneObject().tag());
    for (int i = 0; i < matches; ++i) {
        // Without a delay the action happens in this very step; only a wait needs a routine.
        if ((this->*details).isDelay) startRoutine(delayedAction(details));
        else act(this->*details);
    }
}

// The member pointer is resolved again after the wait, so act() sees the settings as they are
// then; the delay itself is read before waiting.
engine::Routine TriggerHandler::delayedAction(Details details) {
    co_await engine::seconds((this->*details).delay);
    act(this->*details);
}

// Disabling comes after enabling, so an object in both lists ends up inactive. The event is
// invoked before destruction of this object is requested.
void TriggerHandler::act(const TriggerDetails& details) {
    if (details.isToEnableObjects) setEveryActive(details.objectsToEnable, true);
    if (details.isToDisableObjects) setEveryActive(details.objectsToDisable, false);
    details.triggerEvent.invoke();
    if (details.isToDestroyOnTrigger) engine::World::current().destroy(sceneObject(), details.destroyTime);
}

} // namespace game
