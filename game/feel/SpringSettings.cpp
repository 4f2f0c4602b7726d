/*
 * Binds the four spring coefficients to the text names under which the reflection layer reaches
 * them, each to its own member.
 */
#include "game/feel/SpringSettings.h"

#include "engine/data/Reflection.h"

namespace game {

void SpringSettings::describe(engine::TypeBuilder<SpringSettings>& t) {
    t.field("damping", &SpringSettings::damping)
        .field("stiffness", &SpringSettings::stiffness)
        .field("mass", &SpringSettings::mass)
        .field("speed", &SpringSettings::speed);
}

} // namespace game
