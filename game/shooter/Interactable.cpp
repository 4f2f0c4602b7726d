/*
 * Registers the interaction text under the name that derived classes inherit.
 */
#include "game/shooter/Interactable.h"

#include "engine/data/Reflection.h"

namespace game {

void Interactable::describe(engine::TypeBuilder<Interactable>& t) {
    t.field("interactionText", &Interactable::interactionText);
}

} // namespace game
