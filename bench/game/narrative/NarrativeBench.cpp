// The guide line's update over a serpentine of walls (a path of about 200 corners) beside the same
// path query on the navigation mesh alone; and ten lines typed at once by typewriters beside a bare
// loop that writes the same texts into the same text elements, one character more each step.
#include "bench/AllocationCounter.h"

#include "app/Game.h"
#include "engine/audio/AudioSource.h"
#include "engine/log/Console.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/physics/BoxCollider.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/LineRenderer.h"
#include "engine/scene/World.h"
#include "engine/ui/Text.h"
#include "game/mission/GameManager.h"
#include "game/narrative/ChatHandler.h"
#include "game/narrative/MapLiveNavigationSystem.h"
#include "game/narrative/Typer.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int walls = 100; // each crossing turns the path twice
constexpr float wallSpacing = 2.0f;
const engine::Vector3 from{0, 0, -2}, to{0, 0, walls * wallSpacing + 2};

struct NavWorld {
    NavWorld() {
        engine::Console::setStderrEnabled(false);
        app::registerAllTypes();
        engine::Prefs::detach();
        world = std::make_unique<engine::World>();
        world->registerScene("Serpentine", [this](engine::Scene& s) {
            engine::SceneObject& ground = s.createRoot("Ground");
            auto& surface = ground.addComponent<engine::NavMeshSurface>();
            surface.voxelSize = 0.25f;
            surface.agentRadius = 0.4f;
            const float length = walls * wallSpacing + 8;
            engine::SceneObject& floor = ground.createChild("Floor");
            floor.transform().setPosition({0, -0.5f, length / 2 - 4});
            auto& box = floor.addComponent<engine::BoxCollider>();
            box.setSize({20, 1, length});
            box.setNavigationStatic(true);
            // Walls from one side wall to 3 m short of the other, alternating sides.
            for (int i = 0; i < walls; ++i) {
                engine::SceneObject& wall = ground.createChild("Wall");
                wall.transform().setPosition({i % 2 == 0 ? -1.5f : 1.5f, 1, (i + 1) * wallSpacing - 1});
                auto& w = wall.addComponent<engine::BoxCollider>();
                w.setSize({17, 2, 0.4f});
                w.setNavigationStatic(true);
            }
            engine::SceneObject& player = s.createRoot("Player");
            player.transform().setPosition(from);
            engine::SceneObject& goal = s.createRoot("Goal");
            goal.setTag("Destination");
            goal.transform().setPosition(to);
            engine::SceneObject& managers = s.createRoot("Managers");
            managers.setActive(false);
            auto& manager = managers.addComponent<game::GameManager>();
            manager.CurrentPlayer = player;
            game::GameManager::Instance = manager;
            engine::SceneObject& line = player.createChild("MapNavigation");
            line.addComponent<engine::LineRenderer>();
            auto& nav = line.addComponent<game::MapLiveNavigationSystem>();
            nav.destinationPointTag = "Destination";
            navigation = &nav;
        });
        world->loadScene("Serpentine");
        world->step(1.0f / 60.0f);
        world->step(1.0f / 60.0f);
    }
    std::unique_ptr<engine::World> world;
    game::MapLiveNavigationSystem* navigation = nullptr;
};

void BM_GuideLineUpdate(benchmark::State& state) {
    NavWorld w;
    w.navigation->updateLine();
    if (w.navigation->corners.size() < 150) {
        state.SkipWithError("the serpentine gives too few corners");
        return;
    }
    const std::size_t before = bench::allocationCount();
    std::int64_t n = 0;
    for (auto _ : state) {
        w.navigation->updateLine();
        ++n;
    }
    state.counters["corners"] = static_cast<double>(w.navigation->corners.size());
    state.counters["allocs/update"] = static_cast<double>(bench::allocationCount() - before) / static_cast<double>(n);
}
BENCHMARK(BM_GuideLineUpdate)->Unit(benchmark::kMicrosecond);

void BM_PathQueryAlone(benchmark::State& state) {
    NavWorld w;
    engine::NavMeshPath path;
    for (auto _ : state) {
        engine::NavMesh::calculatePath(from, to, engine::NavMesh::AllAreas, path);
        benchmark::DoNotOptimize(path.corners().data());
    }
    state.counters["corners"] = static_cast<double>(path.corners().size());
}
BENCHMARK(BM_PathQueryAlone)->Unit(benchmark::kMicrosecond);

const std::vector<std::string>& lines() {
    static const std::vector<std::string> texts = [] {
        std::vector<std::string> t;
        for (int i = 0; i < 10; ++i)
            t.push_back("Ridge control to unit " + std::to_string(i) + ": the quarry is straight ahead, follow the line.");
        return t;
    }();
    return texts;
}

struct TypingWorld {
    TypingWorld() {
        engine::Console::setStderrEnabled(false);
        app::registerAllTypes();
        engine::Prefs::detach();
        world = std::make_unique<engine::World>();
        world->registerScene("Typing", [this](engine::Scene& s) {
            auto& handlerObject = s.createRoot("Chat");
            auto& handler = handlerObject.addComponent<game::ChatHandler>();
            game::ChatHandler::Instance = handler;
            for (int i = 0; i < 10; ++i) {
                engine::SceneObject& o = s.createRoot("Line");
                texts.push_back(&o.addComponent<engine::Text>());
                o.addComponent<engine::AudioSource>().setPlayOnAwake(false);
                typers.push_back(&o.addComponent<game::Typer>());
            }
            // The handler hides a text of its own after each line's end, not one of the ten.
            handler.chatText = s.createRoot("HandlerText").addComponent<engine::Text>();
        });
        world->loadScene("Typing");
        world->step(1.0f / 60.0f);
    }
    std::unique_ptr<engine::World> world;
    std::vector<engine::Text*> texts;
    std::vector<game::Typer*> typers;
};

// Every step a character more of each of the ten lines, until all are typed: frames of 0.04 s so
// each frame is one step of every typewriter.
void BM_TypewriterTenLines(benchmark::State& state) {
    TypingWorld w;
    std::size_t longest = 0;
    for (const auto& l : lines()) longest = std::max(longest, l.size());
    for (auto _ : state) {
        for (int i = 0; i < 10; ++i) w.typers[i]->showObjective(lines()[i]);
        for (std::size_t c = 0; c <= longest; ++c) w.world->step(0.04f);
    }
    // Every line typed to its end within the frames given (no routine left over for the next round).
    int complete = 0;
    for (int i = 0; i < 10; ++i) complete += w.texts[i]->text() == lines()[i] ? 1 : 0;
    state.counters["lines typed"] = complete;
}
BENCHMARK(BM_TypewriterTenLines)->Unit(benchmark::kMicrosecond);

void BM_BareLoopTenLines(benchmark::State& state) {
    TypingWorld w;
    std::size_t longest = 0;
    for (const auto& l : lines()) longest = std::max(longest, l.size());
    std::vector<std::string> typed(10);
    for (auto _ : state) {
        for (auto& t : typed) t.clear();
        for (std::size_t c = 0; c <= longest; ++c) {
            for (int i = 0; i < 10; ++i) {
                if (c < lines()[i].size()) typed[i].push_back(lines()[i][c]);
                w.texts[i]->setText(typed[i]);
            }
            w.world->step(0.04f);
        }
    }
}
BENCHMARK(BM_BareLoopTenLines)->Unit(benchmark::kMicrosecond);

} // namespace
