#pragma once

#include "engine/data/AuthoredEvent.h"
#include "engine/data/Describe.h"
#include "engine/data/AuthoredEvent.h"
#include "engine/time/Routine.h"

#include <string>
#include <vector>

namespace game {

// What a trigger handler does at one moment (entry, stay or exit).
struct TriggerDetails {
    bool isDelay = false;
    bool isToDestroyOnTrigger = false;
    bool isToEnableObjects = false;
    bool isToDisableObjects = false;
    float delay = 0.0f;       // seconds of scaled time before acting, with isDelay
    float destroyTime = 0.0f; // seconds before the handler's own object is destroyed
    std::vector<engine::Ref<engine::SceneObject>> objectsToEnable;
    std::vector<engine::Ref<engine::SceneObject>> objectsToDisable;
    engine::AuthoredEvent triggerEvent; // invoked on every action

    static void describe(engine::TypeBuilder<TriggerDetails>& t);
};

// Reacts when a collider whose tag is listed enters, stays in (every physics step) or leaves the
// trigger volume on its object: switches objects, invokes an authored event, and can destroy its
// own object afterwards.
class TriggerHandler : public engine::Behaviour {
public:
    std::vector<std::string> comparingTag; // exact, case-sensitive
    bool isTriggerEnter = false;
    TriggerDetails triggerEnterDetails;
    bool isTriggerStay = false;
    TriggerDetails triggerStayDetails;
    bool isTriggerExit = false;
    TriggerDetails triggerExitDetails;

    static void describe(engine::TypeBuilder<TriggerHandler>& t);

    void onTriggerEnter(engine::Collider& other) override;
    void onTriggerStay(engine::Collider& other) override;
    void onTriggerExit(engine::Collider& other) override;

private:
    using Details = TriggerDetails TriggerHandler::*;
    void react(engine::Collider& other, Details details);
    // The action routine: waits the delay, then acts.
    engine::Routine delayedAction(Details details);
    void act(const TriggerDetails& details);
};

} // namespace game
