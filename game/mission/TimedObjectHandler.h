#pragma once

#include "engine/data/AuthoredEvent.h"
#include "engine/data/Describe.h"
#include "engine/data/AuthoredEvent.h"
#include "engine/time/Routine.h"

#include <vector>

namespace game {

// One step of a timed sequence.
struct ObjectsWithTime {
    float time = 0.0f;            // seconds (scaled) after the previous step
    bool isToShowBlackOut = false; // fade to black first (2 seconds)
    engine::AuthoredEvent wiredEvent;

    static void describe(engine::TypeBuilder<ObjectsWithTime>& t);
};

// Runs authored events one after another at authored times from the level's start, optionally
// behind the black-out and with the gameplay interface hidden until the last one.
class TimedObjectHandler : public engine::Behaviour {
public:
    // Seconds the black-out takes to reach black.
    static constexpr float blackOutSeconds = 2.0f;

    bool isToDisableUI = false;
    std::vector<ObjectsWithTime> objectsWithTime;

    static void describe(engine::TypeBuilder<TimedObjectHandler>& t);

    // Once before the first frame: the sequence starts.
    void start() override;

    engine::Routine runSequence();
};

} // namespace game
