// Per-frame cost of the engine's hooks, each beside its floor in the same run.
#include "engine/log/Console.h"
#include "engine/scene/World.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

class Spinner : public engine::Behaviour {
public:
    int counter = 0;
    void update() override { ++counter; }
};

// Every active Spinner's update through World::step, a whole frame.
void BM_UpdateDispatch(benchmark::State& state) {
    engine::Console::setStderrEnabled(false);
    engine::World world;
    const int n = static_cast<int>(state.range(0));
    world.registerScene("Bench", [n](engine::Scene& s) {
        for (int i = 0; i < n; ++i) s.createRoot("S").addComponent<Spinner>();
    });
    world.loadScene("Bench");
    world.step(1.0f / 60.0f);
    for (auto _ : state) world.step(1.0f / 60.0f);
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_UpdateDispatch)->Arg(1000)->Arg(10000);

// The floor: a bare loop of virtual calls over the same objects.
void BM_BareVirtualLoop(benchmark::State& state) {
    engine::Console::setStderrEnabled(false);
    engine::World world;
    const int n = static_cast<int>(state.range(0));
    std::vector<engine::Behaviour*> objects;
    world.registerScene("Bench", [&](engine::Scene& s) {
        for (int i = 0; i < n; ++i) objects.push_back(&s.createRoot("S").addComponent<Spinner>());
    });
    world.loadScene("Bench");
    world.step(1.0f / 60.0f);
    for (auto _ : state) {
        for (engine::Behaviour* b : objects) b->update();
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_BareVirtualLoop)->Arg(1000)->Arg(10000);

class Sleeper : public engine::Behaviour {
public:
    engine::Routine sleep() { co_await engine::seconds(1e6f); }
};

// A frame with 100,000 routines asleep on scaled waits, beside a frame with none.
void BM_FrameWithSleepingRoutines(benchmark::State& state) {
    engine::Console::setStderrEnabled(false);
    engine::World world;
    const int n = static_cast<int>(state.range(0));
    world.registerScene("Bench", [](engine::Scene& s) { s.createRoot("S").addComponent<Sleeper>(); });
    world.loadScene("Bench");
    world.step(1.0f / 60.0f);
    auto* sleeper = world.activeScene()->find("/S")->getComponent<Sleeper>();
    for (int i = 0; i < n; ++i) sleeper->startRoutine(sleeper->sleep());
    for (auto _ : state) world.step(1.0f / 60.0f);
    state.counters["sleeping"] = static_cast<double>(world.routines().size());
}
BENCHMARK(BM_FrameWithSleepingRoutines)->Arg(0)->Arg(100000);

class Waker : public engine::Behaviour {
public:
    engine::Routine once(float s) { co_await engine::seconds(s); }
};

// Waking: n routines due in the same frame, per routine (O(log n) each).
void BM_WakeRoutines(benchmark::State& state) {
    engine::Console::setStderrEnabled(false);
    engine::World world;
    const int n = static_cast<int>(state.range(0));
    world.registerScene("Bench", [](engine::Scene& s) { s.createRoot("S").addComponent<Waker>(); });
    world.loadScene("Bench");
    world.step(1.0f / 60.0f);
    auto* waker = world.activeScene()->find("/S")->getComponent<Waker>();
    for (auto _ : state) {
        state.PauseTiming();
        for (int i = 0; i < n; ++i) waker->startRoutine(waker->once(0.001f));
        state.ResumeTiming();
        world.step(1.0f / 60.0f);
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_WakeRoutines)->Arg(1000)->Arg(100000);

} // namespace
