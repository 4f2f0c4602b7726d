#include "app/desktop/FramePacer.h"

namespace app {

FramePacer::Clock::time_point FramePacer::nextStart(Clock::time_point now, int rate) {
    if (rate <= 0) return deadline_ = now;
    const auto period = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / rate));
    deadline_ += period;
    if (deadline_ < now - period) deadline_ = now; // fell far behind: a new cadence from here
    return deadline_ > now ? deadline_ : now;
}

} // namespace app
