/*
 * Registers the lowered pose's spring settings and its two offsets as named fields of the data
 * asset.
 */
#include "game/feel/LowerData.h"

#include "engine/data/Reflection.h"

namespace game {

void LowerData::describe(engine::TypeBuilder<LowerData>& t) {
    t.field("interpolation", &LowerData::interpolation)
        .field("locationOffset", &LowerData::locationOffset)
        .field("rotationOffset", &LowerData::rotationOffset);
}

} // namespace game
