#pragma once

#include "packages/ads_sdk/AdError.h"
#include "packages/ads_sdk/AdFormat.h"

#include <array>
#include <cstdint>
#include <deque>
#include <optional>
#include <random>

namespace packages::ads {

// What happens to the SDK's requests: for each format a queue of scripted load outcomes (fill or a
// failure code) used first, then a standing outcome when one is set, then chance: the fill rate and
// a load latency drawn from a seeded source. How the user treats a full-screen ad (watches it to
// the end or closes it at once) can be scripted the same way; otherwise the user is left to act.
class AdOutcomes {
public:
    struct Load {
        bool fills = true;
        int errorCode = 0; // when it does not fill
    };
    enum class Viewer { User, WatchToEnd, CloseAtOnce };

    float fillRate = 0.9f;
    float minLatency = 0.2f; // seconds of real time
    float maxLatency = 1.2f;

    void seed(std::uint32_t s) { random_.seed(s); }
    // The next load of `format` has this outcome (queued after earlier scripted ones).
    void queueLoad(AdFormat format, Load outcome) { loads_[index(format)].push_back(outcome); }
    // Every load of `format` from now on has this outcome, once the queue is used up.
    void setStanding(AdFormat format, Load outcome) { standing_[index(format)] = outcome; }
    void clearStanding(AdFormat format) { standing_[index(format)].reset(); }
    // The next full-screen ad shown is treated so by the user.
    void queueViewer(Viewer v) { viewers_.push_back(v); }

    Load nextLoad(AdFormat format);
    float nextLatency();
    Viewer nextViewer();

private:
    static std::size_t index(AdFormat f) { return static_cast<std::size_t>(f); }
    std::array<std::deque<Load>, 6> loads_;
    std::array<std::optional<Load>, 6> standing_;
    std::deque<Viewer> viewers_;
    std::mt19937 random_{20240601u};
};

} // namespace packages::ads
