#pragma once

#include "engine/data/AuthoredEvent.h"
#include "engine/data/Describe.h"
#include "engine/data/AuthoredEvent.h"
#include "engine/time/Routine.h"

#include <string>
#include <vector>

namespace game {

// What a collision handler does when a contact begins or ends.
struct CollisionDetails {
    bool isDelay = false;
    bool isCurrentObjectToDestroyOnCollision = false;
    // Destroys the handler's own object too (after otherObjectDestroyTime): the action knows only
    // its own component, never the other object.
    bool isOtherObjectToDestroyOnCollision = false;
    bool isToEnableObjects = false;
    bool isToDisableObjects = false;
    float currentObjectDestroyTime = 0.0f;
    float otherObjectDestroyTime = 0.0f;
    float delay = 0.0f; // seconds of scaled time before acting, with isDelay
    std::vector<engine::Ref<engine::SceneObject>> objectsToEnable;
    std::vector<engine::Ref<engine::SceneObject>> objectsToDisable;
    engine::AuthoredEvent collisionEvent;

    static void describe(engine::TypeBuilder<CollisionDetails>& t);
};

// The trigger handler's counterpart for solid contacts: reacts when a contact with an object whose
// tag is listed begins or ends. Needs a solid collider, and a rigid body on one of the two sides.
class CollisionHandler : public engine::Behaviour {
public:
    std::vector<std::string> comparingTag; // exact, case-sensitive
    bool isCollisionEnter = false;
    CollisionDetails collisionEnterDetails;
    bool isCollisionExit = false;
    CollisionDetails collisionExitDetails;

    static void describe(engine::TypeBuilder<CollisionHandler>& t);

    void onCollisionEnter(const engine::Collision& collision) override;
    void onCollisionExit(const engine::Collision& collision) override;

private:
    using Details = CollisionDetails CollisionHandler::*;
    void react(const engine::Collision& collision, Details details);
    engine::Routine delayedAction(Details details);
    void act(const CollisionDetails& details);
};

} // namespace game
