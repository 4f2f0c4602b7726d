// The interface's per-frame layout walk (what the front end draws from, and what a pointer
// hit test reads) beside its floors in the same run: a bare recursive walk over the same scene
// objects that only touches each component, and one that does the same layout work (the fair
// floor). The draw list must not allocate once it has grown.
#include "bench/AllocationCounter.h"
#include "bench/SideBySide.h"

#include "engine/log/Console.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/ImageMesh.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

engine::SceneObject& element(engine::SceneObject& parent, const char* name) {
    engine::SceneObject& o = parent.createChild(name);
    auto& r = o.useTransform<engine::RectTransform>();
    r.setAnchorMin({0.1f, 0.1f});
    r.setAnchorMax({0.9f, 0.2f});
    r.setSizeDelta({-4, 20});
    return o;
}

// A display-like canvas: `panels` panels under canvas groups, each with a background, a button
// with its label, a counter text and a filled bar.
void buildCanvas(engine::World& world, int panels) {
    engine::SceneObject& root = world.createObject("Canvas");
    root.useTransform<engine::RectTransform>();
    root.addComponent<engine::Canvas>();
    auto& scaler = root.addComponent<engine::CanvasScaler>();
    scaler.setUiScaleMode(engine::ScaleMode::ScaleWithScreenSize);
    scaler.setMatchWidthOrHeight(0.8f);
    for (int i = 0; i < panels; ++i) {
        engine::SceneObject& panel = element(root, "Panel");
        panel.addComponent<engine::CanvasGroup>().setAlpha(0.9f);
        panel.addComponent<engine::Image>();
        engine::SceneObject& button = element(panel, "Button");
        button.addComponent<engine::Image>();
        button.addComponent<engine::Button>();
        element(button, "Label").addComponent<engine::Text>().setText("Play");
        element(panel, "Count").addComponent<engine::Text>().setText("30");
        auto& bar = element(panel, "Bar").addComponent<engine::Image>();
        bar.setType(engine::ImageType::Filled);
        bar.setFillAmount(0.5f);
    }
}

constexpr engine::Vector2 screen{2340, 1080};

void BM_UiDrawList(benchmark::State& state) {
    engine::Console::setStderrEnabled(false);
    engine::World world;
    buildCanvas(world, static_cast<int>(state.range(0)));
    world.step(1.0f / 60.0f);
    auto& ui = world.system<engine::UiSystem>();
    std::vector<engine::UiDrawItem> items;
    ui.buildDrawList(screen, items);
    const std::size_t before = bench::allocationCount();
    for (auto _ : state) {
        ui.buildDrawList(screen, items);
        benchmark::DoNotOptimize(items.data());
    }
    state.counters["allocations"] = static_cast<double>(bench::allocationCount() - before);
    state.counters["items"] = static_cast<double>(items.size());
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(items.size()));
}
BENCHMARK(BM_UiDrawList)->Arg(20)->Arg(200);

void bareWalk(const engine::SceneObject& o, std::size_t& touched) {
    for (const auto& c : o.components()) touched += reinterpret_cast<std::uintptr_t>(c.get()) & 1u;
    for (const auto& child : o.children()) bareWalk(*child, touched);
}

// The floor: the same hierarchy walked with nothing done per component.
void BM_BareHierarchyWalk(benchmark::State& state) {
    engine::Console::setStderrEnabled(false);
    engine::World world;
    buildCanvas(world, static_cast<int>(state.range(0)));
    world.step(1.0f / 60.0f);
    const engine::SceneObject* root = world.find("Canvas");
    for (auto _ : state) {
        std::size_t touched = 0;
        bareWalk(*root, touched);
        benchmark::DoNotOptimize(touched);
    }
}
BENCHMARK(BM_BareHierarchyWalk)->Arg(20)->Arg(200);

// The fair floor: the same walk doing the same layout work (each rect laid out in its parent's,
// the screen rect of every object with a graphic, found by the same cast) and writing one bare
// rect per graphic, without canvas groups, controls, colours or the rest of a draw item.
void bareLayoutWalk(const engine::SceneObject& o, const engine::RectLayout& layout,
                    std::vector<engine::ScreenRect>& out) {
    const auto& components = o.components();
    for (std::size_t i = 1; i < components.size(); ++i)
        if (dynamic_cast<const engine::Graphic*>(components[i].get())) out.push_back(layout.screenRect());
    for (const auto& child : o.children())
        if (child->activeInHierarchy())
            bareLayoutWalk(*child, engine::RectTransform::childLayout(layout, child->transform()), out);
}

void BM_BareLayoutWalk(benchmark::State& state) {
    engine::Console::setStderrEnabled(false);
    engine::World world;
    buildCanvas(world, static_cast<int>(state.range(0)));
    world.step(1.0f / 60.0f);
    const engine::SceneObject* root = world.find("Canvas");
    const float scale = root->getComponent<engine::Canvas>()->scaleFactorFor(screen);
    std::vector<engine::ScreenRect> rects;
    for (auto _ : state) {
        rects.clear();
        bareLayoutWalk(*root, engine::RectTransform::canvasLayout(screen, scale), rects);
        benchmark::DoNotOptimize(rects.data());
    }
    state.counters["items"] = static_cast<double>(rects.size());
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(rects.size()));
}
BENCHMARK(BM_BareLayoutWalk)->Arg(20)->Arg(200);

// What the window does with the draw list each frame before it reaches the GPU: every image laid
// out as triangles by its type (the panels and buttons sliced from a 64-pixel picture, the bars
// filled), beside the flat rectangles it drew before pictures (one quad per image, the floor),
// both from the same draw list in the same run.
void BM_UiImageMeshes_Ratio(benchmark::State& state) {
    engine::Console::setStderrEnabled(false);
    engine::World world;
    buildCanvas(world, static_cast<int>(state.range(0)));
    for (engine::Image* image : world.findObjectsOfType<engine::Image>())
        if (image->type() == engine::ImageType::Simple) {
            image->setType(engine::ImageType::Sliced);
            image->setSpriteBorder(24);
        }
    world.step(1.0f / 60.0f);
    auto& ui = world.system<engine::UiSystem>();
    std::vector<engine::UiDrawItem> items;
    ui.buildDrawList(screen, items);
    std::vector<engine::UiVertex> vertices, quads;
    const engine::Vector2 picture{64, 64};
    auto meshes = [&] {
        vertices.clear();
        for (const engine::UiDrawItem& item : items)
            if (item.image) engine::ImageMesh::build(*item.image, item.rect, picture, item.scaleFactor, vertices);
    };
    auto flat = [&] {
        quads.clear();
        for (const engine::UiDrawItem& item : items) {
            if (!item.image) continue;
            const engine::Vector2 a = item.rect.min(), b = item.rect.max();
            quads.insert(quads.end(), {{a, {0, 1}}, {{b.x, a.y}, {1, 1}}, {b, {1, 0}}, {a, {0, 1}}, {b, {1, 0}}, {{a.x, b.y}, {0, 0}}});
        }
    };
    meshes();
    flat();
    const bench::SideBySide t = bench::timeSideBySide(state, meshes, flat);
    state.counters["meshes_us"] = t.pathMicros();
    state.counters["flat_us"] = t.floorMicros();
    state.counters["meshes_over_flat"] = t.ratio();
    state.counters["allocs/frame"] = t.allocationsPerIteration();
    state.counters["triangles"] = static_cast<double>(vertices.size() / 3);
    // Sliced images are nine quads where a flat one was one: the cost per triangle is the fair view.
    state.counters["meshes_ns_per_triangle"] = t.pathMicros() * 1e3 / static_cast<double>(vertices.size() / 3);
    state.counters["flat_ns_per_triangle"] = t.floorMicros() * 1e3 / static_cast<double>(quads.size() / 3);
    if (t.pathAllocations != 0) state.SkipWithError("laying out the images allocated");
}
BENCHMARK(BM_UiImageMeshes_Ratio)->Arg(20)->Arg(200);

} // namespace
