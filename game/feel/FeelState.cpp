/*
 * Binds one stance's shared asset pointers to reflection; Feel holds four of these records by
 * value, so this one table describes each stance.
 */
#include "game/feel/FeelState.h"

#include "engine/data/Reflection.h"

namespace game {

void FeelState::describe(engine::TypeBuilder<FeelState>& t) {
    t.field("offset", &FeelState::offset)
        .field("swayData", &FeelState::swayData)
        .field("jumpingCurves", &FeelState::jumpingCurves)
        .field("fallingCurves", &FeelState::fallingCurves)
        .field("landingCurves", &FeelState::landingCurves);
}

} // namespace game
