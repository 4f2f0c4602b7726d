/*
 * Stores keyframes in time order and evaluates the curve through them. The constructors and addKey
 * refuse non-finite times and keep equal times in the order given, which the binary search in
 * evaluate depends on. The factories build two-key curves through the same constructors.
 */
#include "engine/math/AnimationCurve.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>
#include <utility>

namespace engine {

namespace {

// A NaN time would break the ordering that sorting and searching need. Values and tangents are not
// checked here; evaluate gives non-finite tangents a meaning.
void requireFiniteTime(float time) {
    if (!std::isfinite(time)) {
        throw std::invalid_argument("AnimationCurve: key time " + std::to_string(time) +
                                    " is not a finite number");
    }
}

bool earlier(const Keyframe& a, const Keyframe& b) { return a.time < b.time; }

} // namespace

AnimationCurve::AnimationCurve(std::initializer_list<Keyframe> keys)
    : AnimationCurve(std::vector<Keyframe>(keys)) {}

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) : keys_(std::move(keys)) {
    for (const Keyframe& key : keys_) requireFiniteTime(key.time);
    // Stable, because the order of keys sharing a time decides which one the curve arrives at and
    // which it leaves from.
    std::stable_sort(keys_.begin(), keys_.end(), earlier);
}

std::size_t AnimationCurve::addKey(const Keyframe& key) {
    requireFiniteTime(key.time);
    // Finds the first later key: adding time 1 to times 0, 1, 1, 2 gives index 3.
    const auto index = std::upper_bound(keys_.begin(), keys_.end(), key, earlier) - keys_.begin();
    keys_.insert(keys_.begin() + index, key);
    return static_cast<std::size_t>(index);
}

float AnimationCurve::evaluate(float time) const {
    if (keys_.empty()) return 0.0f;
    // Written so that a NaN time falls on the first key.
    if (!(time > keys_.front().time)) return keys_.front().value;
    // With the check above, this guarantees that the search below finds a key with another before
    // it, so both dereferences are valid.
    if (time >= keys_.back().time) return keys_.back().value;

    // keys_[i].time <= time < keys_[i + 1].time, so the interval is never empty.
    const auto right = std::upper_bound(keys_.begin(), keys_.end(), time,
                                        [](float t, const Keyframe& k) { return t < k.time; });
    const Keyframe& k0 = *(right - 1);
    const Keyframe& k1 = *right;

    const float m0 = k0.outTangent;
    const float m1 = k1.inTangent;
    if (!std::isfinite(m0) || !std::isfinite(m1)) return k0.value;

    const float interval = k1.time - k0.time;
    const float s = (time - k0.time) / interval;
    const float s2 = s * s;
    const float s3 = s2 * s;
    // Hermite weights: at s = 0.5 they are 0.5, 0.125, 0.5 and -0.125, so flat tangents give the
    // midpoint of the two values. Slopes are multiplied by the interval because s runs over 0..1,
    // not seconds.
    const float h00 = 2.0f * s3 - 3.0f * s2 + 1.0f;
    const float h10 = s3 - 2.0f * s2 + s;
    const float h01 = -2.0f * s3 + 3.0f * s2;
    const float h11 = s3 - s2;
    return h00 * k0.value + h10 * interval * m0 + h01 * k1.value + h11 * interval * m1;
}

AnimationCurve AnimationCurve::constant(float timeStart, float timeEnd, float value) {
    return linear(timeStart, value, timeEnd, value);
}

AnimationCurve AnimationCurve::linear(float timeStart, float valueStart, float timeEnd, float valueEnd) {
    const float interval = timeEnd - timeStart;
    // Ends given in reverse still work: the constructor sorts them and the slope is the same
    // either way. From (2, 0) to (0, 10) it is -5.
    const float slope = interval != 0.0f ? (valueEnd - valueStart) / interval : 0.0f;
    return AnimationCurve{{timeStart, valueStart, slope, slope}, {timeEnd, valueEnd, slope, slope}};
}

AnimationCurve AnimationCurve::easeInOut(float timeStart, float valueStart, float timeEnd, float valueEnd) {
    return AnimationCurve{{timeStart, valueStart, 0.0f, 0.0f}, {timeEnd, valueEnd, 0.0f, 0.0f}};
}

} // namespace engine
