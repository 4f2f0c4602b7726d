// The routine scheduler's three hot paths, each beside a floor doing the same work with bare
// C++ coroutines in the same run: resumed every frame, timed waits re-armed every frame, and a
// one-shot wake (the routine ends on waking).
#include "engine/log/Console.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <coroutine>
#include <vector>

namespace {

// --- the floor: a bare coroutine type with no bookkeeping at all ---

struct BareTask {
    struct promise_type {
        BareTask get_return_object() { return {std::coroutine_handle<promise_type>::from_promise(*this)}; }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() {}
    };
    std::coroutine_handle<promise_type> handle;
};
using BareHandle = std::coroutine_handle<BareTask::promise_type>;

// Bare "next frame": the coroutine puts itself back on the list.
struct BareFrameWait {
    std::vector<BareHandle>* list;
    bool await_ready() const noexcept { return false; }
    void await_suspend(BareHandle h) const { list->push_back(h); }
    void await_resume() const noexcept {}
};

// Bare timed wait: the coroutine pushes itself on a binary heap ordered by time.
struct BareTimed {
    double at;
    BareHandle handle;
};
struct BareLater {
    bool operator()(const BareTimed& a, const BareTimed& b) const { return a.at > b.at; }
};
struct BareSecondsWait {
    std::vector<BareTimed>* heap;
    double at;
    bool await_ready() const noexcept { return false; }
    void await_suspend(BareHandle h) const {
        heap->push_back({at, h});
        std::push_heap(heap->begin(), heap->end(), BareLater{});
    }
    void await_resume() const noexcept {}
};

const double frameSeconds = 1.0 / 60.0;

BareTask bareEveryFrame(std::vector<BareHandle>* list, int* counter) {
    for (;;) {
        ++*counter;
        co_await BareFrameWait{list};
    }
}

BareTask bareTimed(std::vector<BareTimed>* heap, const double* now, int* counter) {
    for (;;) {
        ++*counter;
        co_await BareSecondsWait{heap, *now + 0.001};
    }
}

BareTask bareOnce(std::vector<BareTimed>* heap, double at, int* counter) {
    co_await BareSecondsWait{heap, at};
    ++*counter;
}

// --- the engine's routines, on one component ---

class Looper : public engine::Behaviour {
public:
    int counter = 0;
    engine::Routine everyFrame() {
        for (;;) {
            ++counter;
            co_await engine::nextFrame();
        }
    }
    engine::Routine timed() {
        for (;;) {
            ++counter;
            co_await engine::seconds(0.001f);
        }
    }
    engine::Routine once(float s) {
        co_await engine::seconds(s);
        ++counter;
    }
};

// A world with one Looper; frames are driven through the scheduler alone, so the figure is the
// scheduler's and not the rest of the frame's.
struct RoutineWorld {
    engine::World world;
    Looper* looper = nullptr;

    RoutineWorld() {
        engine::Console::setStderrEnabled(false);
        world.registerScene("Bench", [](engine::Scene& s) { s.createRoot("L").addComponent<Looper>(); });
        world.loadScene("Bench");
        world.step(1.0f / 60.0f);
        looper = world.activeScene()->find("/L")->getComponent<Looper>();
    }
    void frame() {
        engine::TimeState& t = engine::Time::state();
        ++t.frameCount;
        t.time += frameSeconds;
        t.unscaledTime += frameSeconds;
        world.routines().resumeDue(t.time, t.unscaledTime, t.frameCount);
    }
};

// n routines of one kind, each frame through the scheduler.
void runLoopers(benchmark::State& state, engine::Routine (Looper::*routine)()) {
    RoutineWorld w;
    const int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i) w.looper->startRoutine((w.looper->*routine)());
    w.frame();
    for (auto _ : state) w.frame();
    state.SetItemsProcessed(state.iterations() * n);
}

// 1. Resumed every frame (co_await nextFrame()).
void BM_RoutinesEveryFrame(benchmark::State& state) { runLoopers(state, &Looper::everyFrame); }
BENCHMARK(BM_RoutinesEveryFrame)->Arg(1000)->Arg(10000);

// Floor: a bare coroutine list, each resumed once and putting itself back.
void BM_BareCoroutineListEveryFrame(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    int counter = 0;
    std::vector<BareHandle> list, scratch;
    list.reserve(static_cast<std::size_t>(n));
    scratch.reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) list.push_back(bareEveryFrame(&list, &counter).handle);
    for (auto _ : state) {
        scratch.clear();
        std::swap(scratch, list);
        for (BareHandle h : scratch) h.resume();
        benchmark::DoNotOptimize(counter);
    }
    for (BareHandle h : list) h.destroy();
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_BareCoroutineListEveryFrame)->Arg(1000)->Arg(10000);

// 2. Timed waits re-armed every frame (co_await seconds(0.001) at 60 frames a second).
void BM_RoutinesTimedEveryFrame(benchmark::State& state) { runLoopers(state, &Looper::timed); }
BENCHMARK(BM_RoutinesTimedEveryFrame)->Arg(1000)->Arg(10000);

// Floor: bare coroutines on one binary heap, popped when due and pushed back with a new time.
void BM_BareCoroutineHeapEveryFrame(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    int counter = 0;
    double now = 0;
    std::vector<BareTimed> heap;
    heap.reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        BareHandle h = bareTimed(&heap, &now, &counter).handle;
        h.resume();
    }
    for (auto _ : state) {
        const double frameNow = now + frameSeconds;
        // Everything due before this frame's time, and armed before it.
        const std::size_t due = heap.size();
        for (std::size_t i = 0; i < due && !heap.empty() && heap.front().at <= frameNow; ++i) {
            std::pop_heap(heap.begin(), heap.end(), BareLater{});
            const BareHandle h = heap.back().handle;
            heap.pop_back();
            now = frameNow;
            h.resume();
        }
        now = frameNow;
        benchmark::DoNotOptimize(counter);
    }
    for (const BareTimed& t : heap) t.handle.destroy();
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_BareCoroutineHeapEveryFrame)->Arg(1000)->Arg(10000);

// 3. One-shot wake: n routines due in the same frame, each ending on waking (started untimed).
void BM_RoutinesWakeOnce(benchmark::State& state) {
    RoutineWorld w;
    const int n = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        for (int i = 0; i < n; ++i) w.looper->startRoutine(w.looper->once(0.001f));
        state.ResumeTiming();
        w.frame();
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_RoutinesWakeOnce)->Arg(1000)->Arg(100000);

// Floor: bare pop from the heap, resume to the end, destroy the frame.
void BM_BareWakeOnce(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    int counter = 0;
    double now = 0;
    std::vector<BareTimed> heap;
    heap.reserve(static_cast<std::size_t>(n));
    for (auto _ : state) {
        state.PauseTiming();
        for (int i = 0; i < n; ++i) bareOnce(&heap, now + 0.001, &counter).handle.resume();
        state.ResumeTiming();
        now += frameSeconds;
        while (!heap.empty() && heap.front().at <= now) {
            std::pop_heap(heap.begin(), heap.end(), BareLater{});
            const BareHandle h = heap.back().handle;
            heap.pop_back();
            h.resume();
            h.destroy();
        }
        benchmark::DoNotOptimize(counter);
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_BareWakeOnce)->Arg(1000)->Arg(100000);

} // namespace
