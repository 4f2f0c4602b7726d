// A frame of the shipped GamePlay level (level 0's intro flying over the textured ground) in a
// 1280 x 720 window under Mesa's software rasteriser on a virtual display, with the sun's shadows
// and without them: the pair is the shadow map's cost, and the shadowless frame is the floor.
// Then the busiest level (bench/BusiestLevel.h) played from its start, its objects counted, and
// level 0 on foot once the fly-over has ended (the player's camera with the arms camera over it).
// The figure to keep under is 16.7 ms a frame (60 frames per second). Real time, since the
// rasteriser runs its own threads.
#include "app/Game.h"
#include "bench/BusiestLevel.h"
#include "app/Options.h"
#include "app/desktop/DesktopPresenter.h"
#include "app/desktop/VirtualDisplay.h"
#include "engine/log/Console.h"
#include "engine/platform/Platform.h"
#include "engine/render/Presenter.h"
#include "engine/render/QualitySettings.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

struct Window {
    app::VirtualDisplay display;
    std::unique_ptr<engine::Presenter> presenter;
    std::string error;
    Window() {
        engine::Console::setStderrEnabled(false);
        if (!display.start(1280, 720, error)) return;
        ::setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
        app::DesktopOptions options;
        options.title = "Ridgeline GamePlay bench";
        options.resizable = false;
        // Frames as fast as they come, so the figure shows the work and not the frame cap's sleep.
        options.maxFps = 100000;
        presenter = app::makeDesktopPresenter(options, &error);
    }
};

Window& window() {
    static Window w;
    return w;
}

double processCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

// `level` < 0: the start-up level with its intro; otherwise that level, its objective confirmed.
// `after` seconds of play are run first without drawing (past the intro's fly-over: the player's
// own view, with the arms camera over it).
void gamePlayFrames(benchmark::State& state, bool shadows, int level = -1, float after = 0.0f) {
    Window& w = window();
    if (!w.presenter) {
        state.SkipWithError(("no display for the window: " + w.error).c_str());
        return;
    }
    const std::filesystem::path data =
        std::filesystem::temp_directory_path() / ("ridgeline-gameplay-bench-" + std::to_string(::getpid()));
    app::Options options;
    options.dataDir = data;
    options.assets = std::filesystem::path(RIDGELINE_SOURCE_DIR) / "assets";
    options.freshData = true;
    options.noAds = true;
    {
        app::Game game(options);
        engine::PresentStep::attach(game.world(), w.presenter.get());
        engine::QualitySettings::allowShadows(shadows);
        engine::Platform::current().setVSyncCount(0);
        engine::Platform::current().setTargetFrameRate(0);
        if (level >= 0) {
            engine::Prefs::setInt("SelectedLevel", level);
            engine::Prefs::setInt("UnlockedLevelsCount", 9);
            engine::Prefs::setInt("HelpCompleted", 1);
            engine::Prefs::setInt("FirstTimeUseStartinAnim", 1);
        }
        game.start("GamePlay");
        for (int i = 0; i < 90; ++i) { // loaded, the objective shown, first pictures uploaded
            w.presenter->beginFrame();
            game.world().step(1.0f / 60.0f);
        }
        if (game.world().activeSceneName() != "GamePlay") {
            state.SkipWithError("GamePlay did not load");
        } else {
            if (engine::SceneObject* ok = game.world().findPath("/Canvas/ObjectiveScreen/Panel/OkButton"))
                if (auto* button = ok->getComponent<engine::Button>()) button->press();
            if (after > 0.0f) {
                engine::PresentStep::attach(game.world(), nullptr);
                for (int i = 0; i < static_cast<int>(after * 60.0f); ++i) game.world().step(1.0f / 60.0f);
                engine::PresentStep::attach(game.world(), w.presenter.get());
            }
            const double cpuBefore = processCpuMs();
            for (auto _ : state) {
                w.presenter->beginFrame();
                game.world().step(1.0f / 60.0f);
            }
            // The whole process's processor time a frame, the rasteriser's threads included: steadier
            // than the wall clock on a busy machine.
            state.counters["cpuAllThreadsMs"] = (processCpuMs() - cpuBefore) / static_cast<double>(state.iterations());
            state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
            auto* desktop = dynamic_cast<app::DesktopPresenter*>(w.presenter.get());
            state.counters["drawCalls"] = desktop->lastFrame().drawCalls;
            state.counters["meshesDrawn"] = desktop->lastFrame().meshes;
            state.counters["cameras"] = desktop->lastFrame().cameras;
            state.counters["triangles"] = static_cast<double>(desktop->lastFrame().triangles);
            int objects = 0, active = 0;
            game.world().forEachObject([&](engine::SceneObject& o) {
                ++objects;
                if (o.activeInHierarchy()) ++active;
            });
            state.counters["objects"] = objects;
            state.counters["active_objects"] = active;
            if (level >= 0) state.counters["level"] = level;
            state.SetLabel(desktop->rendererName());
        }
        engine::QualitySettings::allowShadows(true);
        engine::PresentStep::attach(game.world(), nullptr);
    }
    std::error_code ec;
    std::filesystem::remove_all(data, ec);
}

void BM_GamePlayFrameShadowed(benchmark::State& state) { gamePlayFrames(state, true); }
BENCHMARK(BM_GamePlayFrameShadowed)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

void BM_GamePlayFrameNoShadows(benchmark::State& state) { gamePlayFrames(state, false); }
BENCHMARK(BM_GamePlayFrameNoShadows)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

void BM_BusiestLevelFrameShadowed(benchmark::State& state) { gamePlayFrames(state, true, bench::busiestLevel().level); }
BENCHMARK(BM_BusiestLevelFrameShadowed)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

void BM_OnFootFrameShadowed(benchmark::State& state) { gamePlayFrames(state, true, 0, 10.0f); }
BENCHMARK(BM_OnFootFrameShadowed)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

} // namespace
