/*
 * Registers the standing and aiming recoil curve sets, each with the multiplier that scales it, as
 * named data asset fields.
 */
#include "game/feel/RecoilData.h"

#include "engine/data/Reflection.h"

namespace game {

void RecoilData::describe(engine::TypeBuilder<RecoilData>& t) {
    t.field("standingStateMultiplier", &RecoilData::standingStateMultiplier)
        .field("standingState", &RecoilData::standingState)
        .field("aimingStateMultiplier", &RecoilData::aimingStateMultiplier)
        .field("aimingState", &RecoilData::aimingState);
}

} // namespace game
