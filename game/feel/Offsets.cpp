/*
 * Registers a location and a rotation for standing, aiming, running, crouching and the action
 * offset as named fields.
 */
#include "game/feel/Offsets.h"

#include "engine/data/Reflection.h"

namespace game {

void Offsets::describe(engine::TypeBuilder<Offsets>& t) {
    // The compiler does not check a name against its member, so keep string and pointer paired
    // when editing this list.
    t.field("standingLocation", &Offsets::standingLocation)
        .field("standingRotation", &Offsets::standingRotation)
        .field("aimingLocation", &Offsets::aimingLocation)
        .field("aimingRotation", &Offsets::aimingRotation)
        .field("runningLocation", &Offsets::runningLocation)
        .field("runningRotation", &Offsets::runningRotation)
        .field("crouchingLocation", &Offsets::crouchingLocation)
        .field("crouchingRotation", &Offsets::crouchingRotation)
        .field("actionLocation", &Offsets::actionLocation)
        .field("actionRotation", &Offsets::actionRotation);
}

} // namespace game
