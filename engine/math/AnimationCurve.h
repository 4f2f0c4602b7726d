#pragma once

#include <cstddef>
#include <initializer_list>
#include <vector>

namespace engine {

// One key of a keyframed float curve. Tangents are slopes (value per second) on either side of the key.
struct Keyframe {
    float time = 0.0f;
    float value = 0.0f;
    float inTangent = 0.0f;
    float outTangent = 0.0f;

    friend bool operator==(const Keyframe&, const Keyframe&) = default;
};

// An authored float curve: keys sorted by time, cubic Hermite between neighbouring keys (the left key's
// out tangent and the right key's in tangent, both scaled by the interval), constant before the first
// and after the last key. An empty curve evaluates to 0, a single key to its value. A segment with an
// infinite tangent on either end is stepped: it holds the left key's value up to the right key.
// Keys may share a time, which makes a jump: before that time the curve runs into the first of them,
// from that time on it leaves from the last.
class AnimationCurve {
public:
    AnimationCurve() = default;
    AnimationCurve(std::initializer_list<Keyframe> keys);
    explicit AnimationCurve(std::vector<Keyframe> keys);

    // Allocation-free: a binary search over the keys and one cubic.
    float evaluate(float time) const;

    // Inserts after any key at the same time; returns the new key's index.
    // A key whose time is not a finite number is refused with std::invalid_argument.
    std::size_t addKey(const Keyframe& key);
    std::size_t addKey(float time, float value) { return addKey(Keyframe{time, value, 0.0f, 0.0f}); }

    const std::vector<Keyframe>& keys() const { return keys_; }
    // The number of keys.
    std::size_t length() const { return keys_.size(); }
    // The time of the last key; 0 for an empty curve.
    float lastKeyTime() const { return keys_.empty() ? 0.0f : keys_.back().time; }

    // value over [timeStart, timeEnd], flat.
    static AnimationCurve constant(float timeStart, float timeEnd, float value);
    // A straight line from (timeStart, valueStart) to (timeEnd, valueEnd).
    static AnimationCurve linear(float timeStart, float valueStart, float timeEnd, float valueEnd);
    // An S-curve with flat tangents at both ends.
    static AnimationCurve easeInOut(float timeStart, float valueStart, float timeEnd, float valueEnd);

    friend bool operator==(const AnimationCurve&, const AnimationCurve&) = default;

private:
    std::vector<Keyframe> keys_;
};

} // namespace engine
