// Curve evaluation, beside a bare cubic over the same segment, with allocations counted.
#include "bench/AllocationCounter.h"
#include "engine/math/AnimationCurve.h"

#include <benchmark/benchmark.h>

namespace {

// Times evaluate on curves with keys one unit apart and values cycling 0, 1, 2, then the bare
// cubic alone. Both loops advance by 0.37 and wrap, so the samples fall at varied points within
// the segments.
engine::AnimationCurve makeCurve(int keys) {
    std::vector<engine::Keyframe> k;
    for (int i = 0; i < keys; ++i) k.push_back({static_cast<float>(i), static_cast<float>(i % 3), 0.5f, -0.5f});
    return engine::AnimationCurve(std::move(k));
}

void BM_CurveEvaluate(benchmark::State& state) {
    const engine::AnimationCurve curve = makeCurve(static_cast<int>(state.range(0)));
    float t = 0.0f;
    const float end = curve.lastKeyTime();
    const std::size_t before = bench::allocationCount();
    for (auto _ : state) {
        benchmark::DoNotOptimize(curve.evaluate(t));
        t += 0.37f;
        // One subtraction is enough because the step is shorter than the curve: with 4 keys, 3.33
        // wraps to 0.33.
        if (t > end) t -= end;
    }
    state.counters["allocations"] = static_cast<double>(bench::allocationCount() - before);
}
BENCHMARK(BM_CurveEvaluate)->Arg(4)->Arg(64);

// The floor: one Hermite segment with the key search already done.
void BM_BareHermite(benchmark::State& state) {
    float t = 0.0f;
    for (auto _ : state) {
        const float s = t - static_cast<float>(static_cast<int>(t));
        const float s2 = s * s, s3 = s2 * s;
        // The segment runs from value 0 to 1 with slopes 0.5 and -0.5; at s = 0.5 it gives 0 +
        // 0.0625 + 0.5 + 0.0625 = 0.625.
        benchmark::DoNotOptimize((2 * s3 - 3 * s2 + 1) * 0.0f + (s3 - 2 * s2 + s) * 0.5f + (-2 * s3 + 3 * s2) * 1.0f +
                                 (s3 - s2) * -0.5f);
        t += 0.37f;
        if (t > 3.0f) t -= 3.0f;
    }
}
BENCHMARK(BM_BareHermite);

} // namespace
