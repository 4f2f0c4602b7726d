/*
 * Binds the four stance states to reflection; their order here has no bearing on GetState's
 * priorities.
 */
#include "game/feel/Feel.h"

#include "engine/data/Reflection.h"

namespace game {

void Feel::describe(engine::TypeBuilder<Feel>& t) {
    t.field("standing", &Feel::standing)
        .field("crouching", &Feel::crouching)
        .field("aiming", &Feel::aiming)
        .field("running", &Feel::running);
}

} // namespace game
