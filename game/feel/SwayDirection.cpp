/*
 * Names the multiplier and the curve list of both location and rotation for the reflection layer,
 * so one axis response can be authored as data.
 */
#include "game/feel/SwayDirection.h"

#include "engine/data/Reflection.h"

namespace game {

void SwayDirection::describe(engine::TypeBuilder<SwayDirection>& t) {
    t.field("locationMultiplier", &SwayDirection::locationMultiplier)
        .field("locationCurves", &SwayDirection::locationCurves)
        .field("rotationMultiplier", &SwayDirection::rotationMultiplier)
        .field("rotationCurves", &SwayDirection::rotationCurves);
}

} // namespace game
