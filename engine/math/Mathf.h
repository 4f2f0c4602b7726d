/*
 * Stateless scalar helpers for clamping, interpolation, angles and smoothing. The simple ones
 * carry the others: clamp01 bounds the blends, deltaAngle gives lerpAngle its short way round, and
 * repeat folds time for pingPong. smoothDamp is the one that needs memory between calls, held in
 * the caller's velocity variable.
 */
#pragma once

#include <algorithm>
#include <cmath>

namespace engine {

// Scalar helpers shared by the math types. Angles are in degrees unless a name says radians.
namespace mathf {

inline constexpr float pi = 3.14159265358979323846f;
inline constexpr float deg2Rad = pi / 180.0f;
inline constexpr float rad2Deg = 180.0f / pi;
inline constexpr float epsilon = 1e-6f;

inline float clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
inline int clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }
inline float clamp01(float v) { return clamp(v, 0.0f, 1.0f); }
inline float lerp(float a, float b, float t) { return a + (b - a) * clamp01(t); }
inline float lerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
// Equal ends give 0 instead of a division by zero. A reversed range works too: from 10 to 0, the
// value 2.5 gives 0.75.
inline float inverseLerp(float a, float b, float v) { return a == b ? 0.0f : clamp01((v - a) / (b - a)); }
// Zero counts as positive, so the result is never 0.
inline float sign(float v) { return v >= 0.0f ? 1.0f : -1.0f; }
inline bool approximately(float a, float b) {
    // The tolerance grows with the larger magnitude but has a floor of 8e-6 for values near zero;
    // at 100 it is 1e-4.
    return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), 1e-6f * 8.0f);
}

inline float moveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + sign(target - current) * maxDelta;
}

// Wraps an angle difference into (-180, 180].
inline float deltaAngle(float current, float target) {
    // fmod keeps the sign and leaves less than a full turn, so one correction is enough: 350 to 10
    // gives -340, then 20.
    float d = std::fmod(target - current, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    if (d <= -180.0f) d += 360.0f;
    return d;
}

inline float lerpAngle(float a, float b, float t) { return a + deltaAngle(a, b) * clamp01(t); }

// floor rounds down, so negative input wraps upward: -1 with length 3 gives 2. The clamp catches
// rounding at the ends.
inline float repeat(float t, float length) { return clamp(t - std::floor(t / length) * length, 0.0f, length); }
inline float pingPong(float t, float length) {
    t = repeat(t, length * 2.0f);
    return length - std::fabs(t - length);
}

inline float smoothStep(float from, float to, float t) {
    t = clamp01(t);
    t = -2.0f * t * t * t + 3.0f * t * t;
    return to * t + from * (1.0f - t);
}

// Critically damped spring toward target (the game's "smooth damp"); velocity is carried by the caller.
inline float smoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime,
                        float maxSpeed = INFINITY) {
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    // A rational approximation of e^-x, which stays between 0 and 1 for positive steps.
    const float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    const float originalTo = target;
    const float maxChange = maxSpeed * smoothTime;
    change = clamp(change, -maxChange, maxChange);
    target = current - change;
    const float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * exp;
    float output = target + (change + temp) * exp;
    // True when the step has passed the target from either side; the result then lands on the
    // target.
    if ((originalTo - current > 0.0f) == (output > originalTo)) {
        output = originalTo;
        velocity = (output - originalTo) / deltaTime;
    }
    return output;
}

} // namespace mathf
} // namespace engine
