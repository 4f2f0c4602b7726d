/*
 * Counts each use of an interactable and fires its event, ignoring who used it.
 */
#include "game/shooter/EventInteractable.h"

#include "engine/data/Reflection.h"

namespace game {

void EventInteractable::describe(engine::TypeBuilder<EventInteractable>& t) {
    t.field("interactionText", &Interactable::interactionText)
        .field("onInteract", &EventInteractable::onInteract)
        .field("timesUsed", &EventInteractable::timesUsed);
}

void EventInteractable::Interact(engine::SceneObject&) {
    // Raised before the event runs, so a listener reading the count sees the current use included.
    ++timesUsed;
    onInteract.invoke();
}

} // namespace game
