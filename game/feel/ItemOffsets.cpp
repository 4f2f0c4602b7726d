/*
 * Binds a weapon's location and rotation pairs to reflection, four for stances and one for the
 * action. The members start as zero vectors, so a pair that is never filled in stays a zero
 * offset. A further stance needs both of its fields added here.
 */
#include "game/feel/ItemOffsets.h"

#include "engine/data/Reflection.h"

namespace game {

void ItemOffsets::describe(engine::TypeBuilder<ItemOffsets>& t) {
    t.field("standingLocation", &ItemOffsets::standingLocation)
        .field("standingRotation", &ItemOffsets::standingRotation)
        .field("aimingLocation", &ItemOffsets::aimingLocation)
        .field("aimingRotation", &ItemOffsets::aimingRotation)
        .field("runningLocation", &ItemOffsets::runningLocation)
        .field("runningRotation", &ItemOffsets::runningRotation)
        .field("crouchingLocation", &ItemOffsets::crouchingLocation)
        .field("crouchingRotation", &ItemOffsets::crouchingRotation)
        .field("actionLocation", &ItemOffsets::actionLocation)
        .field("actionRotation", &ItemOffsets::actionRotation);
}

} // namespace game
