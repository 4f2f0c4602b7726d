/*
 * Keeps a prop drifting for as long as its routine runs: draw a waypoint, start a tween to it,
 * wait, draw again.
 */
#include "game/avatar/RandomPoints.h"

#include "engine/math/Random.h"
#include "packages/tween/Tween.h"

#include <stdexcept>

namespace game {

engine::Routine RandomPoints::wander() {
    if (Waypoints.empty()) throw std::runtime_error("RandomPoints: Waypoints is empty; the prop needs at least one");
    while (true) {
        // The upper bound is exclusive, so size() itself is never drawn; the same waypoint can
        // come up twice running.
        RandomIndex = engine::Random::range(0, static_cast<int>(Waypoints.size()));
        packages::Tween::move(transform(), Waypoints[static_cast<std::size_t>(RandomIndex)]->position(), 2.0f);
        co_await engine::seconds(1.5f);
    }
}

} // namespace game
