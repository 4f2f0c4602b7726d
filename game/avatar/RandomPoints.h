#pragma once

#include "engine/data/Reflection.h"
#include "engine/time/Routine.h"

#include <vector>

namespace game {

// A prop wandering between random waypoints: a 2-second move every 1.5 seconds, so each move
// starts before the previous one ends.
class RandomPoints : public engine::Behaviour {
public:
    std::vector<engine::Ref<engine::Transform>> Waypoints;
    int RandomIndex = 0;

    static void describe(engine::TypeBuilder<RandomPoints>& t) {
        t.field("Waypoints", &RandomPoints::Waypoints).state("RandomIndex", &RandomPoints::RandomIndex).method("wander", &RandomPoints::wander);
    }

    // Once before the first frame.
    void start() override { startRoutine(wander()); }
    engine::Routine wander();
};

} // namespace game
