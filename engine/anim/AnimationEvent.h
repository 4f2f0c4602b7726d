#pragma once

#include "engine/data/YamlNode.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>
#include <vector>

namespace engine {

class Component;
class LoadContext;

// A call that a clip or a controller state makes at a time of its playback: the operation
// `function` of every component on the animated scene object that describes one by that name.
// An operation taking an int, a float or a string gets the matching value; the argument written
// in the asset chooses among overloads first.
struct AnimationEvent {
    enum class Argument { None, Int, Float, String };

    float time = 0.0f; // seconds from the start of the clip
    std::string function;
    Argument argument = Argument::None;
    int intParameter = 0;
    float floatParameter = 0.0f;
    std::string stringParameter;
};

// Reads `events:` of a clip or state: a list of `{ time: 0.5, function: OnStep }` with at most one
// of `int:`, `float:` or `string:`. Events come back sorted by time; times outside 0..length are errors.
void readAnimationEvents(const YamlNode& node, float length, std::vector<AnimationEvent>& out, LoadContext& ctx);

// Calls the event's operation on every described component of `source`'s scene object that has
// one. Returns false when no component received it. Exceptions are reported, never thrown.
bool sendAnimationEvent(const Component& source, const AnimationEvent& event);

// Walks the events that playback passes when it moves from normalised time `before` to `after`
// (whole passes in the integer part), in order, calling `send(index)`; stops early when it returns
// false. An event fires when its time lies in [before, after), or at the very end of a pass the
// step completes. A clip that does not loop sends its events in its first pass only; a step covers
// at most 64 passes.
template <class Send>
bool forEachPassedEvent(const std::vector<AnimationEvent>& events, float length, bool loop, double before,
                        double after, Send&& send) {
    constexpr int maxPasses = 64;
    if (events.empty() || !(after > before)) return true; // events play forward only
    const int first = static_cast<int>(std::floor(before));
    for (int k = std::max(first, 0); k <= after && k < first + maxPasses; ++k) {
        if (!loop && k > 0) break;
        const double lo = std::max(before - k, 0.0);
        const double hi = std::min(after - k, 1.0);
        const bool passesEnd = after >= k + 1;
        for (std::size_t e = 0; e < events.size(); ++e) {
            const double t = events[e].time / length;
            if (t < lo) continue;
            if (!(t < hi || (passesEnd && t <= 1.0))) break;
            if (!send(e)) return false;
        }
    }
    return true;
}

} // namespace engine
