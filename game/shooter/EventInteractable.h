#pragma once

#include "engine/data/AuthoredEvent.h"
#include "engine/data/Describe.h"
#include "engine/data/AuthoredEvent.h"
#include "game/shooter/Interactable.h"

namespace game {

// The plain kind of interactable: using it runs its authored event (open a gate, switch a light,
// start a sequence).
class EventInteractable : public Interactable {
public:
    engine::AuthoredEvent onInteract;
    int timesUsed = 0;

    void Interact(engine::SceneObject& actor) override;

    static void describe(engine::TypeBuilder<EventInteractable>& t);
};

} // namespace game
