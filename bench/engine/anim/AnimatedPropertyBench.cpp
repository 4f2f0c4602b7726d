// One frame of an animator writing 100 animated fields on 10 layers (each layer's looping state moves,
// scales and turns one child and fades its group and light), against its floor: a bare loop that
// evaluates the same curves at the same times and writes the same fields through their setters.
// The animator run counts allocations per frame, which must be 0.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "bench/AllocationCounter.h"
#include "bench/SideBySide.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/AnimatorControllerReader.h"
#include "engine/Register.h"
#include "engine/anim/RegisterAnim.h"
#include "engine/data/LoadContext.h"
#include "engine/data/Reflection.h"
#include "engine/log/Console.h"
#include "engine/render/Light.h"
#include "engine/scene/World.h"
#include "engine/ui/CanvasGroup.h"

namespace {

constexpr int kLayers = 10;
constexpr float kDt = 1.0f / 60.0f;
constexpr float kLength = 1.5f;

std::string curve(int k) {
    const std::string a = std::to_string(0.1 * k), b = std::to_string(1.0 + 0.2 * k);
    return "[[0, " + a + "], [0.5, " + b + ", 1, 1], [1, " + a + ", -1, -1], [1.5, " + a + "]]";
}

std::string controllerText() {
    std::string y = "layers:\n";
    for (int l = 0; l < kLayers; ++l) {
        const std::string c = "Part " + std::to_string(l);
        y += "  - name: Layer " + std::to_string(l) + "\n    states:\n      - name: Move\n        loop: true\n";
        y += "        length: " + std::to_string(kLength) + "\n        properties:\n";
        y += "          - { path: " + c + ", field: Transform.localPosition, x: " + curve(0) + ", y: " + curve(1) +
             ", z: " + curve(2) + " }\n";
        y += "          - { path: " + c + ", field: Transform.localScale, x: " + curve(3) + ", y: " + curve(4) +
             ", z: " + curve(5) + " }\n";
        y += "          - { path: " + c + ", field: Transform.localEulerAngles, x: " + curve(6) + ", y: " + curve(7) + " }\n";
        y += "          - { path: " + c + ", field: CanvasGroup.alpha, keys: " + curve(8) + " }\n";
        y += "          - { path: " + c + ", field: Light.intensity, keys: " + curve(9) + " }\n";
    }
    return y;
}

struct Setup {
    std::shared_ptr<engine::CaptureSink> sink = std::make_shared<engine::CaptureSink>();
    std::unique_ptr<engine::World> world;
    engine::Animator* animator = nullptr;
    std::vector<engine::SceneObject*> parts;
    Setup() {
        engine::Console::setStderrEnabled(false);
        engine::Console::addSink(sink);
        world = std::make_unique<engine::World>();
        engine::registerEngineTypes(engine::TypeRegistry::instance());
        std::vector<engine::LoadError> errors;
        auto controller = engine::AnimatorControllerReader::fromText(controllerText(), "bench.yaml", &errors);
        engine::SceneObject& rig = world->createObject("Rig");
        for (int l = 0; l < kLayers; ++l) {
            engine::SceneObject& p = world->createObject("Part " + std::to_string(l));
            p.transform().setParent(&rig.transform());
            p.addComponent<engine::CanvasGroup>();
            p.addComponent<engine::Light>();
            parts.push_back(&p);
        }
        animator = &rig.addComponent<engine::Animator>();
        animator->setRuntimeAnimatorController(controller);
    }
    ~Setup() {
        world.reset();
        engine::Console::removeSink(sink);
        engine::Console::setStderrEnabled(true);
    }
};

void AnimatedPropertiesFrame(benchmark::State& state) {
    Setup s;
    if (!s.animator->runtimeAnimatorController()) {
        state.SkipWithError("the bench controller did not load");
        return;
    }
    for (int i = 0; i < 120; ++i) s.animator->advance(kDt); // warm up: bound, every list at its size
    const std::size_t before = bench::allocationCount();
    for (auto _ : state) s.animator->advance(kDt);
    const std::size_t allocated = bench::allocationCount() - before;
    state.counters["allocs/frame"] = static_cast<double>(allocated) / static_cast<double>(state.iterations());
    state.counters["logged"] = static_cast<double>(s.sink->messages().size());
    if (allocated != 0) state.SkipWithError("an animator frame allocated");
    if (!s.sink->messages().empty()) state.SkipWithError(s.sink->messages().front().text.c_str());
    benchmark::DoNotOptimize(s.parts[3]->transform().localPosition());
}
BENCHMARK(AnimatedPropertiesFrame);

// The floor: the same curves evaluated at the same looping times, written straight to the fields.
struct BareCurves {
    const engine::AnimatorController& c;
    std::vector<engine::Transform*> transforms;
    std::vector<engine::CanvasGroup*> groups;
    std::vector<engine::Light*> lights;
    double normalized = 0.0;

    explicit BareCurves(const Setup& s) : c(*s.animator->runtimeAnimatorController()) {
        for (engine::SceneObject* p : s.parts) {
            transforms.push_back(&p->transform());
            groups.push_back(p->getComponent<engine::CanvasGroup>());
            lights.push_back(p->getComponent<engine::Light>());
        }
    }
    void frame() {
        normalized += kDt / kLength;
        const float t = static_cast<float>((normalized - std::floor(normalized)) * kLength);
        for (int l = 0; l < kLayers; ++l) {
            const auto& p = c.layers()[static_cast<std::size_t>(l)].states[0].properties;
            auto v = [&](int k) { return p[static_cast<std::size_t>(k)].curve.evaluate(t); };
            engine::Transform& tr = *transforms[static_cast<std::size_t>(l)];
            tr.setLocalPosition({v(0), v(1), v(2)});
            tr.setLocalScale({v(3), v(4), v(5)});
            tr.setLocalEulerAngles({v(6), v(7), 0.0f});
            groups[static_cast<std::size_t>(l)]->setAlpha(v(8));
            lights[static_cast<std::size_t>(l)]->intensity = v(9);
        }
    }
};

void BareCurvesIntoFields(benchmark::State& state) {
    Setup s;
    BareCurves floor(s);
    for (auto _ : state) floor.frame();
    benchmark::DoNotOptimize(floor.transforms[3]->localPosition());
}
BENCHMARK(BareCurvesIntoFields);

// The two one after the other in each iteration, so both meet the same machine (the ratio the
// goal is about). They write the same fields; the animator blends from the rest values it read
// when it bound them, so the floor's writes change nothing it does.
void AnimatedProperties_Ratio(benchmark::State& state) {
    Setup s;
    if (!s.animator->runtimeAnimatorController()) {
        state.SkipWithError("the bench controller did not load");
        return;
    }
    for (int i = 0; i < 120; ++i) s.animator->advance(kDt);
    BareCurves floor(s);
    const bench::SideBySide t = bench::timeSideBySide(state, [&] { s.animator->advance(kDt); }, [&] { floor.frame(); });
    state.counters["animator_us"] = t.pathMicros();
    state.counters["floor_us"] = t.floorMicros();
    state.counters["animator_over_floor"] = t.ratio();
    state.counters["allocs/frame"] = t.allocationsPerIteration();
    if (t.pathAllocations != 0) state.SkipWithError("an animator frame allocated");
    benchmark::DoNotOptimize(floor.transforms[3]->localPosition());
}
BENCHMARK(AnimatedProperties_Ratio);

} // namespace
