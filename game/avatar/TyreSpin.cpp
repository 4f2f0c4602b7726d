/*
 * Spins by the fixed physics time step: speed 50, weight 1 and a 0.02 s step give 1 degree.
 */
#include "game/avatar/TyreSpin.h"

#include "engine/scene/Transform.h"
#include "engine/time/Time.h"

namespace game {

void TyreSpin::fixedUpdate() {
    const float step = speed * engine::Time::fixedDeltaTime();
    transform().rotate({x * step, y * step, z * step});
}

} // namespace game
