#pragma once

#include <cmath>
#include <limits>

#include "engine/math/Vector3.h"
#include "game/feel/HeldForce.h"
#include "game/feel/SpringSettings.h"

namespace game {

// A damped mass-spring that chases a target vector in fixed sub-steps, so that targets which jump from
// one frame to the next turn into smooth, slightly overshooting movement. Each user owns its springs
// (typically one for location and one for rotation) and evaluates them once per frame.
//
// The first evaluation always restarts the spring from rest at the origin; after that, changing the
// settings or the target never resets it.
class Spring {
public:
    // Longest integration sub-step: 1/61 s.
    static constexpr float kStepSize = 0.016393442f;
    // Frame times (after the speed factor) at or below this leave the spring untouched. The paused game
    // (time scale 0.01) always lands here, so springs hold still while paused.
    static constexpr float kMinimumFrameTime = 0.001f;
    // Short frames (at most one full step) are split into a first sub-step of dt - 0.001 s and a remainder,
    // which needs ceil(dt / (dt - 0.001)) sub-steps. That count is 2 for every frame of 2 ms or more, but
    // grows without bound as dt comes down to 1 ms (11 at 1.1 ms, 101 at 1.01 ms, millions within float
    // resolution of it). We cap it at 11, the count at 1.1 ms: frames of 1.1 ms and longer follow the rule
    // exactly, shorter ones run 10 sub-steps of dt - 0.001 s and give the last one the whole remainder, so
    // the full frame time is still integrated and every sub-step stays within the frame's 1 ms or so.
    static constexpr int kMaxShortFrameSubSteps = 11;

    // How one frame of dt seconds (already multiplied by the speed factor) is cut into sub-steps:
    // count sub-steps, each `step` long except the last, which is `last` long. count is 0 when nothing
    // is integrated.
    struct SubSteps {
        int count = 0;
        float step = 0.0f;
        float last = 0.0f;
    };
    static SubSteps PlanSubSteps(float dt, float stepSize = kStepSize) {
        // Written to refuse NaN and infinite frame times too.
        if (!(dt > kMinimumFrameTime && dt < std::numeric_limits<float>::infinity())) return {};
        const bool shortFrame = !(dt > stepSize);
        const float step = shortFrame ? dt - kMinimumFrameTime : stepSize;
        // The bound only keeps the conversion defined; real frames come nowhere near it.
        const float count = std::ceil(dt / step);
        int n = count < 1.0e9f ? static_cast<int>(count) : 1000000000;
        if (shortFrame && n > kMaxShortFrameSubSteps) n = kMaxShortFrameSubSteps;
        return {n, step, dt - step * static_cast<float>(n - 1)};
    }

    // Damping 16, stiffness 169, mass 1, speed 1.
    Spring();
    explicit Spring(const SpringSettings& newSettings);

    // Back to rest at the start value. The first-evaluation flag and any held force are left alone.
    void Reset();
    void Adjust(const SpringSettings& newSettings);
    void UpdateEndValue(const engine::Vector3& value);
    void UpdateEndValue(const engine::Vector3& value, const engine::Vector3& velocity);
    // Replaces the held force; the count of evaluations already made under a previous one is kept.
    // A force with 0 frames never reaches the target: the next evaluation drops it.
    void SetHeldForce(const HeldForce& force);

    // Advances the spring by this frame's scaled time and returns its value. Allocates nothing.
    engine::Vector3 Evaluate();
    engine::Vector3 Evaluate(const SpringSettings& newSettings);

private:
    SpringSettings settings;
    engine::Vector3 initialVelocity{};
    engine::Vector3 start{};
    engine::Vector3 end{};
    engine::Vector3 currentValue{};
    engine::Vector3 currentVelocity{};
    engine::Vector3 currentAcceleration{};
    float stepSize = kStepSize;
    bool isFirstEvaluate = true;
    int hFrames = 0;
    HeldForce heldForce{};
};

} // namespace game
