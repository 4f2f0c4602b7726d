#pragma once

#include <chrono>

namespace app {

// Keeps the loop at a frame rate by sleeping out what is left of each frame's period. A frame
// that ran over its period is not followed by a sleep: the next one starts at once and the
// cadence catches up; a loop more than a whole period behind (a stall, a slow renderer) starts
// its cadence afresh from now rather than racing to make up the lost frames.
class FramePacer {
public:
    using Clock = std::chrono::steady_clock;

    // When the frame that ends at `now` should hand over to the next one, at `rate` frames a
    // second (`now` itself when there is nothing to wait for).
    Clock::time_point nextStart(Clock::time_point now, int rate);
    // Forgets the cadence (after an idle wait): the next frame's period counts from `now`.
    void restart(Clock::time_point now) { deadline_ = now; }

private:
    Clock::time_point deadline_ = Clock::now();
};

} // namespace app
