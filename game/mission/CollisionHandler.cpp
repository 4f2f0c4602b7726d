/*
 * Turns the start and end of physical contacts into authored reactions. Each callback checks its
 * own switch and passes react the matching set of details; react filters by tag and calls act at
 * once or through delayedAction. The set travels as a pointer to member, so both kinds of contact
 * share one path.
 */
#include "game/mission/CollisionHandler.h"

#include "engine/data/Reflection.h"
#include "engine/physics/Collision.h"
#include "engine/scene/World.h"
#include "game/mission/ObjectSwitching.h"

namespace game {

void CollisionDetails::describe(engine::TypeBuilder<CollisionDetails>& t) {
    t.field("isDelay", &CollisionDetails::isDelay)
        .field("isCurrentObjectToDestroyOnCollision", &CollisionDetails::isCurrentObjectToDestroyOnCollision)
        .field("isOtherObjectToDestroyOnCollision", &CollisionDetails::isOtherObjectToDestroyOnCollision)
        .field("isToEnableObjects", &CollisionDetails::isToEnableObjects)
        .field("isToDisableObjects", &CollisionDetails::isToDisableObjects)
        .field("currentObjectDestroyTime", &CollisionDetails::currentObjectDestroyTime)
        .field("otherObjectDestroyTime", &CollisionDetails::otherObjectDestroyTime)
        .field("delay", &CollisionDetails::delay)
        .field("objectsToEnable", &CollisionDetails::objectsToEnable)
        .field("objectsToDisable", &CollisionDetails::objectsToDisable)
        .field("collisionEvent", &CollisionDetails::collisionEvent);
}

void CollisionHandler::describe(engine::TypeBuilder<CollisionHandler>& t) {
    t.field("comparingTag", &CollisionHandler::comparingTag)
        .field("isCollisionEnter", &CollisionHandler::isCollisionEnter)
        .field("collisionEnterDetails", &CollisionHandler::collisionEnterDetails)
        .field("isCollisionExit", &CollisionHandler::isCollisionExit)
        .field("collisionExitDetails", &CollisionHandler::collisionExitDetails);
}

void CollisionHandler::onCollisionEnter(const engine::Collision& collision) {
    if (isCollisionEnter) react(collision, &CollisionHandler::collisionEnterDetails);
}

void CollisionHandler::onCollisionExit(const engine::Collision& collision) {
    if (isCollisionExit) react(collision, &CollisionHandler::collisionExitDetails);
}

void CollisionHandler::react(const engine::Collision& collision, Details details) {
    const engine::SceneObject* other = collision.gameObject.get();
    if (!other) return; // gone before its contact was reported
    // A count, not a yes or no: the reaction runs once per match, so two matches start two delayed
    // actions or invoke the event twice.
    const int matches = tagMatches(comparingTag, other->tag());
    for (int i = 0; i < matches; ++i) {
        if ((this->*details).isDelay) startRoutine(delayedAction(details));
        else act(this->*details);
    }
}

engine::Routine CollisionHandler::delayedAction(Details details) {
    // The details are looked up again through the member pointer after the wait, so changes made
    // to them during the delay take effect.
    co_await engine::seconds((this->*details).delay);
    act(this->*details);
}

void CollisionHandler::act(const CollisionDetails& details) {
    // Enabling comes before disabling, so an object in both lists ends up inactive.
    if (details.isToEnableObjects) setEveryActive(details.objectsToEnable, true);
    if (details.isToDisableObjects) setEveryActive(details.objectsToDisable, false);
    // Invoked before the destroy calls, while the handler's object has not yet been handed over
    // for destruction.
    details.collisionEvent.invoke();
    engine::World& world = engine::World::current();
    if (details.isCurrentObjectToDestroyOnCollision) world.destroy(sceneObject(), details.currentObjectDestroyTime);
    if (details.isOtherObjectToDestroyOnCollision) world.destroy(sceneObject(), details.otherObjectDestroyTime);
}

} // namespace game
