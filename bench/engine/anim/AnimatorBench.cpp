// One frame of an animator the size of the first-person arms' (10 layers, 30 parameters, state
// callbacks, events, parameter curves and an IK layer), against its floor: a bare loop doing the same
// parameter writes (damped floats included) into plain arrays. The animator runs also count
// allocations per frame, which must be 0.
#include <benchmark/benchmark.h>

#include <array>
#include <cstddef>
#include <memory>
#include <string>

#include "bench/AllocationCounter.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/AnimatorControllerReader.h"
#include "engine/anim/RegisterAnim.h"
#include "engine/anim/StateCallback.h"
#include "engine/data/LoadContext.h"
#include "engine/data/Reflection.h"
#include "engine/log/Console.h"
#include "engine/math/Mathf.h"
#include "engine/scene/World.h"

namespace {

// Builds a controller as YAML text, loads it into an animator and drives that animator with inputs
// computed purely from a frame number, so the runs follow the same schedule. Setup owns the world
// and a sink that captures the log; the benchmarks call advance on the animator directly and never
// step the world. Parameter names come from one helper, which ties the controller text, the
// precomputed hashes and the by-name run together. The allocation counter covers the whole
// process, so setup has to be finished before its first reading.
constexpr int kLayers = 10;
constexpr int kFloats = 12, kInts = 8, kBools = 6, kTriggers = 4; // 30 parameters
constexpr float kDt = 1.0f / 60.0f;

// What a state callback of the game costs at least: a virtual call that reads the state.
class CountingCallback : public engine::StateCallback {
public:
    // Static, so all instances share it and it carries on from one benchmark to the next; nothing
    // here resets it.
    static inline int calls = 0;
    static void describe(engine::TypeBuilder<CountingCallback>&) {}
    void onStateUpdate(engine::Animator&, const engine::AnimatorStateInfo& s, int) override {
        calls += s.normalizedTime > 0.5f ? 1 : 0;
    }
};

// Receives what the controller sends out: the OnStep events of state A and the IK pass. It sits on
// the same object as the animator, which onAnimatorIK relies on when it looks the animator up.
class EventSink : public engine::Behaviour {
public:
    int steps = 0;
    // The events in the controller text pass int 1, so the sum equals the number of events
    // delivered.
    void OnStep(int foot) { steps += foot; }
    void onAnimatorIK(int layer) override {
        auto* a = getComponent<engine::Animator>();
        a->setIKPositionWeight(engine::AvatarIKGoal::LeftHand, 1.0f);
        a->setIKPosition(engine::AvatarIKGoal::LeftHand, {static_cast<float>(layer), 0, 0});
    }
    // The controller text names this function as a string, so the two spellings must stay equal.
    static void describe(engine::TypeBuilder<EventSink>& t) { t.method("OnStep", &EventSink::OnStep); }
};

std::string name(const char* kind, int i) { return std::string(kind) + " " + std::to_string(i); }

// Three states per layer: A -> B on an int, B -> C on a float, C -> A at its end, any state -> A on
// a trigger; events, a callback and, on every other layer, a curve driving a float.
std::string controllerText() {
    std::string y = "parameters:\n";
    for (int i = 0; i < kFloats; ++i) y += "  - { name: " + name("F", i) + ", type: float }\n";
    for (int i = 0; i < kInts; ++i) y += "  - { name: " + name("I", i) + ", type: int }\n";
    for (int i = 0; i < kBools; ++i) y += "  - { name: " + name("B", i) + ", type: bool }\n";
    for (int i = 0; i < kTriggers; ++i) y += "  - { name: " + name("T", i) + ", type: trigger }\n";
    y += "layers:\n";
    for (int l = 0; l < kLayers; ++l) {
        // The indices wrap where there are fewer parameters than layers: layer 9 watches F 9, I 1
        // and T 1, sharing the int with layer 1 and the trigger with layers 1 and 5.
        const std::string f = name("F", l % kFloats), i = name("I", l % kInts), t = name("T", l % kTriggers);
        y += "  - name: " + name("Layer", l) + "\n    ik: " + (l == kLayers - 1 ? "true" : "false") + "\n";
        y += "    states:\n";
        y += "      - name: A\n        length: 0.8\n        loop: true\n";
        y += "        events: [{ time: 0.4, function: OnStep, int: 1 }]\n";
        y += "        callbacks: [{ type: CountingCallback }]\n";
        // Counts down from the last float: layer 0 drives F 11, layer 2 drives F 10, layer 8
        // drives F 7. These lie in the undamped half of writeParameters, so no curve competes with
        // a damped write.
        if (l % 2 == 0) y += "        curves: { " + name("F", kFloats - 1 - l / 2) + ": [[0, 0], [0.4, 1], [0.8, 0]] }\n";
        y += "        transitions: [{ to: B, conditions: [{ parameter: " + i + ", mode: Equals, threshold: 1 }] }]\n";
        y += "      - name: B\n        length: 0.5\n        loop: true\n";
        y += "        transitions: [{ to: C, duration: 0.1, conditions: [{ parameter: " + f +
             ", mode: Greater, threshold: 0.5 }] }]\n";
        // Not looping, and left at its end: a length of 0.3 is about 18 frames at kDt, unless the
        // trigger cuts it short.
        y += "      - name: C\n        length: 0.3\n        transitions: [{ to: A, exitTime: 1 }]\n";
        y += "    anyState: [{ to: A, conditions: [{ parameter: " + t + ", mode: If }] }]\n";
    }
    return y;
}

// Index k holds the hash of the parameter with that number, so f[3] addresses F 3. Building the
// table ahead of the loop keeps string building and hashing out of the measured frames.
struct Hashes {
    std::array<int, kFloats> f;
    std::array<int, kInts> i;
    std::array<int, kBools> b;
    std::array<int, kTriggers> t;
    Hashes() {
        for (int k = 0; k < kFloats; ++k) f[k] = engine::Animator::stringToHash(name("F", k));
        for (int k = 0; k < kInts; ++k) i[k] = engine::Animator::stringToHash(name("I", k));
        for (int k = 0; k < kBools; ++k) b[k] = engine::Animator::stringToHash(name("B", k));
        for (int k = 0; k < kTriggers; ++k) t[k] = engine::Animator::stringToHash(name("T", k));
    }
};

// The inputs of frame `frame`: they change often enough that transitions keep happening.
float floatInput(int frame, int k) { return ((frame + k * 7) % 90) < 45 ? 1.0f : 0.0f; }
// On for 60 frames and off for 60, each index 11 frames ahead of the one before: I 0 drops to 0 at
// frame 60, I 1 at frame 49. The value 1 is what A -> B waits for.
int intInput(int frame, int k) { return ((frame + k * 11) % 120) < 60 ? 1 : 0; }
bool boolInput(int frame, int k) { return ((frame + k) % 30) < 15; }
// True for a single frame in 200: T 0 at frames 0 and 200, T 1 at 187, T 2 at 174, T 3 at 161.
bool triggerInput(int frame, int k) { return (frame + k * 13) % 200 == 0; }

// The frame's parameter writes, through the animator (by hash, as the game's table does).
void writeParameters(engine::Animator& a, const Hashes& h, int frame) {
    for (int k = 0; k < kFloats; ++k) {
        // Floats 0 to 5 ease towards an input that jumps between 0 and 1; floats 6 to 11 take it
        // at once. BareParameterWrites splits at the same index, so change both together.
        if (k < kFloats / 2) a.setFloat(h.f[k], floatInput(frame, k), 0.1f, kDt);
        else a.setFloat(h.f[k], floatInput(frame, k));
    }
    for (int k = 0; k < kInts; ++k) a.setInteger(h.i[k], intInput(frame, k));
    for (int k = 0; k < kBools; ++k) a.setBool(h.b[k], boolInput(frame, k));
    for (int k = 0; k < kTriggers; ++k)
        if (triggerInput(frame, k)) a.setTrigger(h.t[k]);
}

struct Setup {
    std::shared_ptr<engine::CaptureSink> sink = std::make_shared<engine::CaptureSink>();
    std::unique_ptr<engine::World> world;
    engine::Animator* animator = nullptr;
    Setup() {
        engine::Console::setStderrEnabled(false);
        engine::Console::addSink(sink);
        world = std::make_unique<engine::World>();
        auto& registry = engine::TypeRegistry::instance();
        engine::registerAnimTypes(registry);
        // The controller text refers to CountingCallback by name, so the types are registered
        // before the text is read.
        registry.add<CountingCallback>();
        registry.add<EventSink>();
        std::vector<engine::LoadError> errors;
        auto controller = engine::AnimatorControllerReader::fromText(controllerText(), "bench.yaml", &errors);
        engine::SceneObject& o = world->createObject("Arms");
        o.addComponent<EventSink>();
        animator = &o.addComponent<engine::Animator>();
        animator->setRuntimeAnimatorController(controller);
    }
    ~Setup() {
        // The world is torn down while the sink is still attached and stderr still off, so what
        // teardown logs stays out of the benchmark's output.
        world.reset();
        engine::Console::removeSink(sink);
        engine::Console::setStderrEnabled(true);
    }
};

void AnimatorFrame(benchmark::State& state) {
    Setup s;
    if (!s.animator->runtimeAnimatorController()) {
        state.SkipWithError("the bench controller did not load");
        return;
    }
    const Hashes h;
    int frame = 0;
    // 600 frames are 10 seconds at kDt: five full periods of the ints and three firings of each
    // trigger.
    for (int i = 0; i < 600; ++i) { // warm up: every state entered, every list at its size
        writeParameters(*s.animator, h, frame++);
        s.animator->advance(kDt);
    }
    const std::size_t before = bench::allocationCount();
    for (auto _ : state) {
        writeParameters(*s.animator, h, frame++);
        s.animator->advance(kDt);
    }
    const std::size_t allocated = bench::allocationCount() - before;
    const double frames = static_cast<double>(state.iterations());
    state.counters["allocs/frame"] = static_cast<double>(allocated) / frames;
    // Both steps and frame include the warm-up, so this is an average over the whole run; dividing
    // by state.iterations() would overstate it.
    state.counters["events/frame"] = s.animator->sceneObject().getComponent<EventSink>()->steps / static_cast<double>(frame);
    state.counters["logged"] = static_cast<double>(s.sink->messages().size());
    // A single allocation in the whole run fails it, even where allocs/frame would round to 0.
    if (allocated != 0) state.SkipWithError("an animator frame allocated");
    if (!s.sink->messages().empty()) state.SkipWithError(s.sink->messages().front().text.c_str());
}
BENCHMARK(AnimatorFrame);

// The animator's share of the floor's work: the same writes, no step.
void AnimatorParameterWritesOnly(benchmark::State& state) {
    Setup s;
    const Hashes h;
    int frame = 0;
    const std::size_t before = bench::allocationCount();
    // Without advance no state moves, so only the setters are timed.
    for (auto _ : state) writeParameters(*s.animator, h, frame++);
    const std::size_t allocated = bench::allocationCount() - before;
    state.counters["allocs/frame"] = static_cast<double>(allocated) / static_cast<double>(state.iterations());
    if (allocated != 0) state.SkipWithError("parameter writes allocated");
}
BENCHMARK(AnimatorParameterWritesOnly);

// The same frame with parameters addressed by name (hashed on every call).
void AnimatorFrameByName(benchmark::State& state) {
    Setup s;
    std::array<std::string, kFloats> f;
    // The strings are made before the loop, which then passes existing ones and builds none.
    for (int k = 0; k < kFloats; ++k) f[k] = name("F", k);
    std::array<std::string, kInts> i;
    for (int k = 0; k < kInts; ++k) i[k] = name("I", k);
    int frame = 0;
    const std::size_t before = bench::allocationCount();
    for (auto _ : state) {
        // All 12 floats are damped here, and with the 8 ints that makes 20 writes a frame; no bool
        // or trigger is set.
        for (int k = 0; k < kFloats; ++k) s.animator->setFloat(f[k], floatInput(frame, k), 0.1f, kDt);
        for (int k = 0; k < kInts; ++k) s.animator->setInteger(i[k], intInput(frame, k));
        s.animator->advance(kDt);
        ++frame;
    }
    const std::size_t allocated = bench::allocationCount() - before;
    state.counters["allocs/frame"] = static_cast<double>(allocated) / static_cast<double>(state.iterations());
    if (allocated != 0) state.SkipWithError("an animator frame allocated");
}
BENCHMARK(AnimatorFrameByName);

// The floor: the same 30 writes into plain arrays, damping included.
void BareParameterWrites(benchmark::State& state) {
    struct Parameters {
        float f[kFloats] = {};
        float velocity[kFloats] = {};
        int i[kInts] = {};
        bool b[kBools] = {};
        bool t[kTriggers] = {};
    } p;
    int frame = 0;
    for (auto _ : state) {
        for (int k = 0; k < kFloats; ++k) {
            // smoothDamp carries its speed from call to call in velocity, so each damped float
            // needs its own slot; slots 6 to 11 stay 0.
            if (k < kFloats / 2) p.f[k] = engine::mathf::smoothDamp(p.f[k], floatInput(frame, k), p.velocity[k], 0.1f, kDt);
            else p.f[k] = floatInput(frame, k);
        }
        for (int k = 0; k < kInts; ++k) p.i[k] = intInput(frame, k);
        for (int k = 0; k < kBools; ++k) p.b[k] = boolInput(frame, k);
        for (int k = 0; k < kTriggers; ++k)
            if (triggerInput(frame, k)) p.t[k] = true;
        // Nothing reads p after the loop, so without these two calls the compiler could drop the
        // writes being measured.
        benchmark::DoNotOptimize(p);
        benchmark::ClobberMemory();
        ++frame;
    }
}
BENCHMARK(BareParameterWrites);

} // namespace
