// The shipped gameplay scene (its level subtrees, free mode, the interface, the managers) headless:
// one frame of its busiest level running beside one frame of an empty world, and the scene's load
// (parse, build, creation and start callbacks) beside parsing its YAML alone.
#include "bench/AllocationCounter.h"
#include "bench/BusiestLevel.h"
#include "bench/ShippedWorld.h"

#include "app/Game.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/SceneLoader.h"
#include "engine/log/Console.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/World.h"
#include "game/app/PrefsConstants.h"
#include "game/mission/GameManager.h"
#include "game/mission/Timer.h"
#include "game/shooter/Bootstraper.h"

#include <benchmark/benchmark.h>
#include <yaml-cpp/yaml.h>

#include <filesystem>
#include <memory>

namespace {

constexpr float frameTime = 1.0f / 60.0f;

const std::filesystem::path& shippedAssets() {
    static const std::filesystem::path folder = std::filesystem::path(RIDGELINE_SOURCE_DIR) / "assets";
    return folder;
}

// One frame of the busiest level, played at full speed: the scene is rebuilt from the shipped
// YAML for the run and the level started as the level selection starts it.
void BM_GamePlayFrame(benchmark::State& state) {
    const bench::Busiest busiest = bench::busiestLevel();
    bench::ShippedWorld w;
    if (busiest.level < 0) {
        state.SkipWithError("the gameplay scene has no levels");
        return;
    }
    engine::Prefs::set(game::PrefsConstants::SELECTED_LEVEL, busiest.level);
    engine::Prefs::set(game::PrefsConstants::FREE_MODE, 0);
    w.world->loadScene("GamePlay");
    w.world->step(frameTime);
    if (w.world->activeSceneName() != "GamePlay" || !game::GameManager::Instance) {
        state.SkipWithError("the gameplay scene did not load");
        return;
    }
    game::GameManager::Instance->objectiveOkClickListener(); // running at full speed
    // Time enough that the level never runs out mid-run, whatever its own limit.
    if (game::Timer::Instance) game::Timer::Instance->StartTimer(600.0f);
    for (int i = 0; i < 600; ++i) w.world->step(frameTime); // past the level's opening and growth
    const std::size_t before = bench::allocationCount();
    std::int64_t frames = 0;
    for (auto _ : state) {
        w.world->step(frameTime);
        ++frames;
    }
    const std::size_t allocations = bench::allocationCount() - before; // the frames' own, not what follows
    if (w.world->activeSceneName() != "GamePlay") state.SkipWithError("the level ended during the run");
    int objects = 0, active = 0;
    w.world->forEachObject([&](engine::SceneObject& o) {
        ++objects;
        if (o.activeInHierarchy()) ++active;
    });
    state.counters["level"] = busiest.level;
    state.counters["level_components"] = busiest.components;
    state.counters["objects"] = objects;
    state.counters["active_objects"] = active;
    state.counters["allocs/frame"] =
        benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(frames));
}
BENCHMARK(BM_GamePlayFrame)->Unit(benchmark::kMicrosecond)->Iterations(4000);

void BM_EmptyWorldFrame(benchmark::State& state) {
    bench::ShippedWorld w;
    w.world->registerScene("Empty", [](engine::Scene&) {});
    w.world->loadScene("Empty");
    w.world->step(frameTime);
    for (auto _ : state) w.world->step(frameTime);
}
BENCHMARK(BM_EmptyWorldFrame)->Unit(benchmark::kMicrosecond);

void BM_GamePlayLoad(benchmark::State& state) {
    bench::ShippedWorld w;
    for (auto _ : state) {
        w.assets->clearCache();
        w.world->loadScene("GamePlay");
        w.world->step(frameTime); // build, creation and start callbacks of the whole scene
        if (w.world->activeSceneName() != "GamePlay") state.SkipWithError("the gameplay scene did not load");
    }
}
BENCHMARK(BM_GamePlayLoad)->Unit(benchmark::kMillisecond);

void BM_GamePlayYamlParseOnly(benchmark::State& state) {
    const auto file = shippedAssets() / "scenes" / "GamePlay.yaml";
    for (auto _ : state) {
        YAML::Node node = YAML::LoadFile(file.string());
        benchmark::DoNotOptimize(node);
    }
}
BENCHMARK(BM_GamePlayYamlParseOnly)->Unit(benchmark::kMillisecond);

} // namespace
