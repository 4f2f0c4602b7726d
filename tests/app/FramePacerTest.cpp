#include "app/desktop/FramePacer.h"

#include <gtest/gtest.h>

#include <vector>

using namespace std::chrono;
using app::FramePacer;

namespace {

// Frames of the given lengths at 50 frames a second (20 ms a period): how long the loop waits
// after each one.
std::vector<int> waitsAfter(const std::vector<int>& frameMs) {
    FramePacer pacer;
    const FramePacer::Clock::time_point start{};
    pacer.restart(start);
    auto now = start;
    std::vector<int> waits;
    for (int ms : frameMs) {
        now += milliseconds(ms);
        const auto next = pacer.nextStart(now, 50);
        waits.push_back(static_cast<int>(duration_cast<milliseconds>(next - now).count()));
        now = next;
    }
    return waits;
}

} // namespace

TEST(FramePacerTest, WaitsOutShortFramesAndNeverAfterALongOne) {
    struct Case {
        const char* what;
        std::vector<int> frames, waits;
    };
    const Case cases[] = {
        {"short frames wait out their period", {5, 12, 19}, {15, 8, 1}},
        // A frame over its period starts the next at once, and the short one after it waits only
        // until the cadence is met again: three frames in three periods, not a whole period's wait.
        {"a frame over its period is not followed by a wait", {25, 25, 5}, {0, 0, 5}},
        {"a slow renderer runs flat out", {30, 30, 30, 30}, {0, 0, 0, 0}},
        // More than a period behind: the cadence starts again from the end of the stall.
        {"a stall starts a new cadence", {100, 5}, {0, 15}},
    };
    for (const Case& c : cases) EXPECT_EQ(waitsAfter(c.frames), c.waits) << c.what;
}

TEST(FramePacerTest, NoRateNoWait) {
    FramePacer pacer;
    const auto now = FramePacer::Clock::now();
    EXPECT_EQ(pacer.nextStart(now, 0), now);
}
