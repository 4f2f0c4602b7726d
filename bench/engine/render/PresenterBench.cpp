// The cost of a frame of 2,000 primitives and 200 interface elements: stepped headless (the
// floor: the world's own work with nothing drawn) against the same frame drawn by the desktop
// presenter in a 1280 x 720 window under Mesa's software rasteriser on a virtual display, with the
// scene and the interface also drawn apart. Real time, since most of the drawing is not done by
// this thread's CPU time alone (the rasteriser runs its own threads).
#include "bench/AllocationCounter.h"
#include "app/desktop/DesktopPresenter.h"
#include "app/desktop/VirtualDisplay.h"
#include "engine/log/Console.h"
#include "engine/render/Camera.h"
#include "engine/render/HeadlessPresenter.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Presenter.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace {

using namespace engine;

// buildScene lays these out 50 to a row, so raising the count adds rows farther along z and never
// widens the field.
constexpr int primitiveCount = 2000;
constexpr int interfaceCount = 200;

// A 50 x 40 field of mixed primitives in front of the camera, and an interface of 100 images
// and 100 texts over it.
void buildScene(World& world, bool withPrimitives, bool withInterface) {
    // The camera and both lights are made whatever the flags say, so a run with both flags false
    // still has a view to render. The camera looks at z = 20, about the middle of the rows, which
    // run from z = 0 to 39.
    auto& cam = world.createObject("Main Camera").addComponent<Camera>();
    cam.sceneObject().setTag("MainCamera");
    cam.transform().setPosition({0, 12, -30});
    cam.transform().lookAt({0, 0, 20});
    world.createObject("Sun").addComponent<Light>().transform().setEulerAngles({50, -30, 0});
    auto& lamp = world.createObject("Lamp").addComponent<Light>();
    lamp.type = LightType::Point;
    lamp.range = 30;
    lamp.transform().setPosition({0, 5, 10});
    if (withPrimitives) {
        const PrimitiveMesh kinds[] = {PrimitiveMesh::Box, PrimitiveMesh::Sphere, PrimitiveMesh::Capsule,
                                       PrimitiveMesh::Cylinder};
        // Eight materials are shared by all the primitives. Since 4 divides 8, each material
        // always meets the same mesh: number 13 is a sphere (13 % 4 = 1) with material 5, and
        // there are 8 mesh and material pairs, not 32.
        std::shared_ptr<Material> materials[8];
        for (int i = 0; i < 8; ++i) {
            materials[i] = std::make_shared<Material>("M" + std::to_string(i));
            // Red climbs from 0.3 to 1.0 while green falls from 0.9 to 0.2. More than eight
            // materials would push red past 1 with this step.
            materials[i]->setColor({0.3f + 0.1f * i, 0.9f - 0.1f * i, 0.5f, 1});
        }
        for (int i = 0; i < primitiveCount; ++i) {
            auto& r = world.createObject("P" + std::to_string(i)).addComponent<MeshRenderer>();
            r.mesh = kinds[i % 4];
            r.setSharedMaterial(materials[i % 8]);
            // Number 1234 lands at x = 34 - 25 = 9 and z = 1234 / 50 = 24; the integer division
            // picks the row.
            r.transform().setPosition({static_cast<float>(i % 50) - 25.0f, 0.5f, static_cast<float>(i / 50)});
            r.transform().setLocalScale({0.8f, 0.8f, 0.8f});
        }
    }
    if (withInterface) {
        SceneObject& canvas = world.createObject("Canvas");
        canvas.useTransform<RectTransform>();
        canvas.addComponent<Canvas>();
        auto& scaler = canvas.addComponent<CanvasScaler>();
        scaler.setUiScaleMode(ScaleMode::ScaleWithScreenSize);
        scaler.setReferenceResolution({1280, 720});
        for (int i = 0; i < interfaceCount; ++i) {
            SceneObject& e = canvas.createChild("E" + std::to_string(i));
            auto& rt = e.useTransform<RectTransform>();
            rt.setAnchorMin({0, 0});
            rt.setAnchorMax({0, 0});
            rt.setPivot({0, 0});
            rt.setSizeDelta({110, 30});
            // Ten columns 125 apart and twenty rows 34 apart. The last element, 199, starts at
            // (1135, 656) and with its 110 x 30 size ends at (1245, 686), so the whole grid fits
            // the 1280 x 720 reference and no two elements overlap.
            rt.setAnchoredPosition({static_cast<float>(i % 10) * 125.0f + 10, static_cast<float>(i / 10) * 34.0f + 10});
            if (i % 2 == 0) {
                auto& image = e.addComponent<Image>();
                image.setColor({0.1f, 0.1f, 0.1f, 0.6f});
                // Every second image, 50 of the 100, is partly filled, so both image types are in
                // the frame.
                if (i % 4 == 0) {
                    image.setType(ImageType::Filled);
                    image.setFillAmount(0.7f);
                }
            } else {
                auto& text = e.addComponent<Text>();
                // The strings are set once here and not touched again, so the timed frames hold no
                // text changes.
                text.setText("Coins " + std::to_string(i * 10));
                text.setFontSize(20);
            }
        }
    }
}

// One virtual display and one window for the whole run (SDL keeps one video subsystem).
struct Desktop {
    // Declared before the presenter so that it is destroyed after it: the window goes while its
    // display still exists.
    app::VirtualDisplay display;
    std::unique_ptr<Presenter> presenter;
    std::string error;
    Desktop() {
        Console::setStderrEnabled(false);
        // On failure the presenter stays null and desktopFrames reports the error text instead of
        // running.
        if (!display.start(1280, 720, error)) return;
        ::setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
        app::DesktopOptions options;
        options.title = "Ridgeline bench";
        options.resizable = false;
        presenter = app::makeDesktopPresenter(options, &error);
    }
};

Desktop& desktop() {
    // Built on the first call, so a run filtered down to the headless benchmark starts no display.
    static Desktop d;
    return d;
}

// The library may call a benchmark several times while it settles the iteration count, so each
// call builds its own world, while the presenter is the caller's and must outlive it.
void runFrames(benchmark::State& state, Presenter& presenter, bool withPrimitives, bool withInterface) {
    World world;
    buildScene(world, withPrimitives, withInterface);
    PresentStep::attach(world, &presenter);
    for (int i = 0; i < 3; ++i) { // creation, start and the first uploads out of the way
        presenter.beginFrame();
        world.step(1.0f / 60.0f);
    }
    // Read after the warm-up frames, so building the scene is not counted: 6400 allocations over
    // 200 timed frames would show as 32 a frame.
    const std::size_t allocationsBefore = bench::allocationCount();
    for (auto _ : state) {
        presenter.beginFrame();
        world.step(1.0f / 60.0f);
    }
    const std::size_t allocations = bench::allocationCount() - allocationsBefore;
    // Detached while both are alive, because the desktop presenter is used again by the next run
    // and this world ends on return.
    PresentStep::attach(world, nullptr);
    state.counters["allocs/frame"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
    // A rate counter is divided by the elapsed time, so 300 frames in 2 seconds show as 150.
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_FrameHeadless(benchmark::State& state) {
    HeadlessPresenter headless;
    runFrames(state, headless, true, true);
}
BENCHMARK(BM_FrameHeadless)->Unit(benchmark::kMicrosecond)->UseRealTime();

void desktopFrames(benchmark::State& state, bool withPrimitives, bool withInterface) {
    Desktop& d = desktop();
    if (!d.presenter) {
        state.SkipWithError(("no display for the window: " + d.error).c_str());
        return;
    }
    runFrames(state, *d.presenter, withPrimitives, withInterface);
    // These counters describe the last frame drawn, not an average; the benchmark changes nothing
    // in the scene between frames.
    auto* window = dynamic_cast<app::DesktopPresenter*>(d.presenter.get());
    state.counters["drawCalls"] = window->lastFrame().drawCalls;
    state.counters["items"] = window->lastFrame().interfaceItems;
    state.SetLabel(window->rendererName());
}

void BM_FrameDesktop(benchmark::State& state) { desktopFrames(state, true, true); }
BENCHMARK(BM_FrameDesktop)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_FrameDesktopPrimitivesOnly(benchmark::State& state) { desktopFrames(state, true, false); }
BENCHMARK(BM_FrameDesktopPrimitivesOnly)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_FrameDesktopInterfaceOnly(benchmark::State& state) { desktopFrames(state, false, true); }
BENCHMARK(BM_FrameDesktopInterfaceOnly)->Unit(benchmark::kMicrosecond)->UseRealTime();

// Camera and lights with nothing to show: the fixed cost of a window frame, to subtract from the
// two partial runs above.
void BM_FrameDesktopEmpty(benchmark::State& state) { desktopFrames(state, false, false); }
BENCHMARK(BM_FrameDesktopEmpty)->Unit(benchmark::kMicrosecond)->UseRealTime();

} // namespace
