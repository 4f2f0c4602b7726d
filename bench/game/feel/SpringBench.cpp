// Spring::Evaluate against its floor: the same sub-stepped integration written out inline over plain
// floats, fed the same frame time, the same moving target and coefficients the compiler cannot fold.
// Both run at 30, 60 and 120 frames per second (3, 2 and 2 sub-steps). The spring run also counts
// allocations per evaluation, which must be 0; the floor run first checks that it integrates exactly
// what the spring does.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstddef>

#include "bench/AllocationCounter.h"
#include "engine/time/Time.h"
#include "game/feel/Spring.h"

namespace {

// The target flips between two points every this many frames, so the spring keeps moving and its
// state never decays into denormals.
constexpr int kFramesPerTarget = 120;
const engine::Vector3 kTargetA{1.0f, -0.5f, 0.25f};
const engine::Vector3 kTargetB{-0.3f, 0.8f, -1.0f};

engine::Vector3 targetForFrame(int frame) { return (frame / kFramesPerTarget) % 2 == 0 ? kTargetA : kTargetB; }

void setFrameRate(const benchmark::State& state) {
    engine::Time::reset();
    engine::Time::state().deltaTime = 1.0f / static_cast<float>(state.range(0));
}

void SpringEvaluate(benchmark::State& state) {
    setFrameRate(state);
    game::Spring spring;
    game::SpringSettings settings = game::SpringSettings::Default();
    int frame = 0;
    const std::size_t allocationsBefore = bench::allocationCount();
    for (auto _ : state) {
        if (frame % kFramesPerTarget == 0) spring.UpdateEndValue(targetForFrame(frame));
        ++frame;
        benchmark::DoNotOptimize(settings);  // authored values, unknown to the compiler
        spring.Adjust(settings);             // as the motions do every frame
        engine::Vector3 value = spring.Evaluate();
        benchmark::DoNotOptimize(value);
    }
    const std::size_t allocated = bench::allocationCount() - allocationsBefore;
    state.counters["allocs/eval"] = static_cast<double>(allocated) / static_cast<double>(state.iterations());
    if (allocated != 0) state.SkipWithError("Spring::Evaluate allocated");
}

// The floor: value, velocity and acceleration per axis, and the coefficients, as plain floats.
struct Axis {
    float x = 0.0f, v = 0.0f, a = 0.0f, end = 0.0f;
};

struct BareSpring {
    Axis axis[3];
    game::SpringSettings settings = game::SpringSettings::Default();
};

inline void bareFrame(BareSpring& s) {
    const float dt = engine::Time::deltaTime() * s.settings.speed;
    if (!(dt > 0.001f)) return;
    const float step = dt > 0.016393442f ? 0.016393442f : dt - 0.001f;
    const int n = static_cast<int>(std::ceil(dt / step));
    const float d = s.settings.damping, k = s.settings.stiffness, m = s.settings.mass;
    const auto axisStep = [d, k, m](Axis t, float h) {
        const float x = t.x + t.v * h + t.a * (h * h * 0.5f);
        const float next = (-d * t.v - k * (x - t.end)) / m;
        return Axis{x, t.v + (t.a + next) * (h * 0.5f), next, t.end};
    };
    Axis ax = s.axis[0], ay = s.axis[1], az = s.axis[2];
    for (int i = 0; i < n; ++i) {
        const float h = i == n - 1 ? dt - step * static_cast<float>(i) : step;
        ax = axisStep(ax, h);
        ay = axisStep(ay, h);
        az = axisStep(az, h);
    }
    s.axis[0] = ax;
    s.axis[1] = ay;
    s.axis[2] = az;
}

void setTarget(BareSpring& s, engine::Vector3 target) {
    s.axis[0].end = target.x;
    s.axis[1].end = target.y;
    s.axis[2].end = target.z;
}

bool floorMatchesSpring() {
    game::Spring spring(game::SpringSettings::Default());
    BareSpring bare;
    for (int frame = 0; frame < 600; ++frame) {
        if (frame % kFramesPerTarget == 0) {
            spring.UpdateEndValue(targetForFrame(frame));
            setTarget(bare, targetForFrame(frame));
        }
        const engine::Vector3 v = spring.Evaluate();
        bareFrame(bare);
        if (v.x != bare.axis[0].x || v.y != bare.axis[1].x || v.z != bare.axis[2].x) return false;
    }
    return true;
}

void SpringEvaluate_BareLoopFloor(benchmark::State& state) {
    setFrameRate(state);
    if (!floorMatchesSpring()) {
        state.SkipWithError("the floor does not integrate what Spring::Evaluate does");
        return;
    }
    BareSpring s;
    game::SpringSettings settings = game::SpringSettings::Default();
    int frame = 0;
    for (auto _ : state) {
        if (frame % kFramesPerTarget == 0) setTarget(s, targetForFrame(frame));
        ++frame;
        benchmark::DoNotOptimize(settings);
        s.settings = settings;
        bareFrame(s);
        // The state lives in memory between frames, as a spring's does.
        benchmark::DoNotOptimize(s);
    }
}

} // namespace

BENCHMARK(SpringEvaluate)->Arg(30)->Arg(60)->Arg(120);
BENCHMARK(SpringEvaluate_BareLoopFloor)->Arg(30)->Arg(60)->Arg(120);
