/*
 * Gives the reflection layer named access to the two sway responses and their spring coefficients.
 */
#include "game/feel/SwayData.h"

#include "engine/data/Reflection.h"

namespace game {

void SwayData::describe(engine::TypeBuilder<SwayData>& t) {
    t.field("look", &SwayData::look)
        .field("movement", &SwayData::movement)
        .field("springSettings", &SwayData::springSettings);
}

} // namespace game
