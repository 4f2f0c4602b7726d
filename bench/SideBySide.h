#pragma once

#include "bench/AllocationCounter.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstddef>

namespace bench {

// A hot path and its floor timed one after the other in every iteration of one benchmark loop,
// so both meet the same machine; only the path's allocations are counted.
struct SideBySide {
    double pathSeconds = 0.0;
    double floorSeconds = 0.0;
    std::size_t pathAllocations = 0;
    double iterations = 0.0;

    double pathMicros() const { return pathSeconds / iterations * 1e6; }
    double floorMicros() const { return floorSeconds / iterations * 1e6; }
    double ratio() const { return floorSeconds > 0 ? pathSeconds / floorSeconds : 0.0; }
    double allocationsPerIteration() const { return static_cast<double>(pathAllocations) / iterations; }
};

template <class Path, class Floor>
SideBySide timeSideBySide(benchmark::State& state, Path&& path, Floor&& floor) {
    using Clock = std::chrono::steady_clock;
    SideBySide out;
    for (auto _ : state) {
        const std::size_t before = allocationCount();
        const auto t0 = Clock::now();
        path();
        const auto t1 = Clock::now();
        out.pathAllocations += allocationCount() - before;
        floor();
        const auto t2 = Clock::now();
        out.pathSeconds += std::chrono::duration<double>(t1 - t0).count();
        out.floorSeconds += std::chrono::duration<double>(t2 - t1).count();
    }
    out.iterations = static_cast<double>(state.iterations());
    return out;
}

} // namespace bench
