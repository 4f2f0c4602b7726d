/*
 * Maps linear tween progress to eased progress with one closed formula per curve. Progress at or
 * beyond either end returns before the switch, so the formulas only shape what lies between.
 */
#include "packages/tween/Ease.h"

#include <cmath>

namespace packages {

namespace {
constexpr float pi = 3.14159265358979323846f;
constexpr float back = 1.70158f;        // overshoot of the Back eases (about 10%)
// Each half of InOutBack covers half the distance, so the larger constant is needed to keep its
// overshoot near 10% too.
constexpr float backInOut = back * 1.525f;
} // namespace

float applyEase(Ease ease, float t) {
    // Pins the ends exactly, which the Expo formulas would miss: InExpo gives about 0.001 at t =
    // 0.
    if (t <= 0.0f) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    switch (ease) {
    case Ease::Linear: return t;
    case Ease::InSine: return 1.0f - std::cos(t * pi * 0.5f);
    case Ease::OutSine: return std::sin(t * pi * 0.5f);
    case Ease::InOutSine: return -0.5f * (std::cos(pi * t) - 1.0f);
    case Ease::InQuad: return t * t;
    case Ease::OutQuad: return t * (2.0f - t);
    case Ease::InOutQuad: return t < 0.5f ? 2.0f * t * t : 1.0f - 2.0f * (1.0f - t) * (1.0f - t);
    case Ease::InCubic: return t * t * t;
    case Ease::OutCubic: {
        // Progress still to go, making this InCubic run backwards: t = 0.5 gives 1 - 0.125 =
        // 0.875.
        const float u = 1.0f - t;
        return 1.0f - u * u * u;
    }
    case Ease::InOutCubic: {
        if (t < 0.5f) return 4.0f * t * t * t;
        const float u = 1.0f - t;
        return 1.0f - 4.0f * u * u * u;
    }
    case Ease::InQuart: return t * t * t * t;
    case Ease::OutQuart: {
        const float u = 1.0f - t;
        return 1.0f - u * u * u * u;
    }
    case Ease::InOutQuart: {
        if (t < 0.5f) return 8.0f * t * t * t * t;
        const float u = 1.0f - t;
        return 1.0f - 8.0f * u * u * u * u;
    }
    case Ease::InExpo: return std::pow(2.0f, 10.0f * (t - 1.0f));
    case Ease::OutExpo: return 1.0f - std::pow(2.0f, -10.0f * t);
    case Ease::InOutExpo:
        return t < 0.5f ? 0.5f * std::pow(2.0f, 20.0f * t - 10.0f) : 1.0f - 0.5f * std::pow(2.0f, -20.0f * t + 10.0f);
    // Negative while t is below back / (back + 1), about 0.63, which makes the value dip below its
    // start first.
    case Ease::InBack: return t * t * ((back + 1.0f) * t - back);
    case Ease::OutBack: {
        const float u = t - 1.0f;
        return u * u * ((back + 1.0f) * u + back) + 1.0f;
    }
    case Ease::InOutBack: {
        const float s = t * 2.0f;
        if (s < 1.0f) return 0.5f * s * s * ((backInOut + 1.0f) * s - backInOut);
        // In this half s runs from 1 to 2, so u runs from -1 to 0.
        const float u = s - 2.0f;
        return 0.5f * (u * u * ((backInOut + 1.0f) * u + backInOut) + 2.0f);
    }
    }
    // Reached only by a value that matches no named Ease; it is treated as linear.
    return t;
}

} // namespace packages
