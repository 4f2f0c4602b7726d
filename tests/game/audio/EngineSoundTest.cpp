// The jeep's engine note by speed and throttle: up through the gears, dropping back at each change.
#include "game/audio/EngineSound.h"

#include <gtest/gtest.h>

namespace {

TEST(EngineSound, PitchClimbsThroughTheGearsWithSpeedAndThrottleAndVolumeSwellsWithTheLoad) {
    game::EngineSound e; // idle 0.8, top 2.0, throttle +0.3, volume 0.35 .. 0.8, three gears
    const float top = 28.0f;
    struct Case {
        float speed, throttle;
        float pitch, volume;
    };
    const Case cases[] = {
        {0, 0, 0.8f, 0.35f},          // idling at a standstill
        {0, 1, 1.1f, 0.8f},           // revving on the spot
        {top / 6, 0, 1.2f, 0.425f},   // half way through first gear
        {-top / 6, 0, 1.2f, 0.425f},  // backing up sounds the same
        {top, 0, 2.0f, 0.8f},         // top speed, top gear
        {top * 2, 1, 2.3f, 0.8f},     // faster than the top (downhill): held at the top
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(e.targetPitch(c.speed, c.throttle, top), c.pitch, 1e-4f) << c.speed << ", " << c.throttle;
        EXPECT_NEAR(e.targetVolume(c.speed, c.throttle, top), c.volume, 1e-4f) << c.speed << ", " << c.throttle;
    }
    // Changing up: the revs fall back, then climb again past where they were.
    const float below = e.targetPitch(top / 3 - 0.01f, 0, top), above = e.targetPitch(top / 3 + 0.01f, 0, top);
    EXPECT_GT(below, above + 0.3f);
    EXPECT_GT(e.targetPitch(2 * top / 3 - 0.01f, 0, top), below);
    // A vehicle without a top speed idles.
    EXPECT_FLOAT_EQ(e.targetPitch(10, 0, 0), 0.8f);
}

} // namespace
