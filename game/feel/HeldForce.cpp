/*
 * Binds the force and its frame count to reflection as plain values.
 */
#include "game/feel/HeldForce.h"

#include "engine/data/Reflection.h"

namespace game {

void HeldForce::describe(engine::TypeBuilder<HeldForce>& t) {
    t.field("force", &HeldForce::force)
        .field("frames", &HeldForce::frames);
}

} // namespace game
