#pragma once

#include <cstdint>

namespace engine {

// The clocks of the running world. The world advances them once per frame (and sets
// deltaTime to fixedDeltaTime while fixed steps run); game code reads them here.
struct TimeState {
    float deltaTime = 0.0f;           // scaled seconds of this frame (fixedDeltaTime inside fixed steps)
    float unscaledDeltaTime = 0.0f;   // real seconds of this frame
    float fixedDeltaTime = 0.02f;     // scaled seconds per fixed (physics) step
    float maximumDeltaTime = 1.0f / 3.0f;
    float timeScale = 1.0f;
    double time = 0.0;                // scaled seconds since the world started
    double unscaledTime = 0.0;        // real seconds since the world started, frame-stamped
    double realtimeSinceStartup = 0.0;
    double fixedTime = 0.0;           // scaled time of the last fixed step
    std::int64_t frameCount = 0;
    bool inFixedStep = false;
};

class Time {
public:
    static float deltaTime() { return s.inFixedStep ? s.fixedDeltaTime : s.deltaTime; }
    static float unscaledDeltaTime() { return s.unscaledDeltaTime; }
    static float fixedDeltaTime() { return s.fixedDeltaTime; }
    static float maximumDeltaTime() { return s.maximumDeltaTime; }
    static float timeScale() { return s.timeScale; }
    static float time() { return static_cast<float>(s.inFixedStep ? s.fixedTime : s.time); }
    static float unscaledTime() { return static_cast<float>(s.unscaledTime); }
    static float realtimeSinceStartup() { return static_cast<float>(s.realtimeSinceStartup); }
    static std::int64_t frameCount() { return s.frameCount; }

    static void setTimeScale(float scale) { s.timeScale = scale < 0.0f ? 0.0f : scale; }
    static void setFixedDeltaTime(float dt) { s.fixedDeltaTime = dt; }
    static void setMaximumDeltaTime(float dt) { s.maximumDeltaTime = dt; }

    // The world's own access to the clocks; everything else reads through the functions above.
    static TimeState& state() { return s; }
    static void reset() { s = TimeState{}; }

private:
    static inline TimeState s{};
};

} // namespace engine
