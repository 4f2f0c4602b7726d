// The heads-up display's per-frame polling and layout: the shipped display canvas of level 0's
// rig (the crosshair, the dimming, the rounds, the capacity and the grenades), every element's
// frame, beside the floor: a bare walk over the same interface objects doing the same writes (the
// crosshair's size through the same spring, its scale and two alphas, the canvas alpha, three
// texts and two colours) with values worked out the simplest way. Both alternate inside one loop; the display must not
// allocate.
#include <benchmark/benchmark.h>

#include "app/Game.h"
#include "bench/SideBySide.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/SceneLoader.h"
#include "engine/log/Console.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"
#include "game/shooter/Bootstraper.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/feel/Spring.h"
#include "game/hud/Element.h"
#include "game/shooter/CharacterBehaviour.h"
#include "game/shooter/InventoryBehaviour.h"
#include "game/shooter/WeaponBehaviour.h"

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {


struct Level {
    std::unique_ptr<engine::AssetDatabase> assets;
    std::unique_ptr<engine::World> world;
    std::vector<game::Element*> elements;

    Level() {
        engine::Console::setStderrEnabled(false);
        app::registerAllTypes();
        engine::Prefs::detach();
        engine::Prefs::deleteAll();
        assets = std::make_unique<engine::AssetDatabase>(std::filesystem::path(RIDGELINE_SOURCE_DIR) / "assets");
        engine::AssetDatabase::setCurrent(assets.get());
        world = std::make_unique<engine::World>();
        game::Bootstraper::Initialize(); // the first-person services, as the app's start makes them
        world->addSceneProvider(std::make_shared<engine::SceneFileProvider>(*assets));
        world->loadScene("GamePlay");
        for (int i = 0; i < 30; ++i) world->step(1.0f / 60.0f);
        if (engine::SceneObject* hud = world->findPath("/HudCanvas"))
            for (game::Element* e : hud->getComponentsInChildren<game::Element>()) elements.push_back(e);
    }
    ~Level() {
        world.reset();
        engine::AssetDatabase::setCurrent(nullptr);
    }
    void poll() {
        for (game::Element* e : elements) e->update();
    }
};

// The same writes on the same objects.
struct Floor {
    engine::RectTransform* crosshair = nullptr;
    engine::CanvasGroup *lines = nullptr, *dot = nullptr, *canvas = nullptr;
    engine::Text *current = nullptr, *total = nullptr, *grenades = nullptr;
    const game::CharacterBehaviour* character = nullptr;
    const game::WeaponBehaviour* weapon = nullptr;
    game::Spring spring; // the crosshair's size spring, with its settings and target
    game::SpringSettings settings{15.0f, 150.0f, 1.0f, 1.0f};

    explicit Floor(Level& level) {
        engine::World& w = *level.world;
        crosshair = dynamic_cast<engine::RectTransform*>(&w.findPath("/HudCanvas/Crosshair")->transform());
        lines = w.findPath("/HudCanvas/Crosshair/Lines")->getComponent<engine::CanvasGroup>();
        dot = w.findPath("/HudCanvas/Crosshair/Dot")->getComponent<engine::CanvasGroup>();
        canvas = w.findPath("/HudCanvas")->getComponent<engine::CanvasGroup>();
        current = w.findPath("/HudCanvas/Ammunition/Current")->getComponent<engine::Text>();
        total = w.findPath("/HudCanvas/Ammunition/Total")->getComponent<engine::Text>();
        grenades = w.findPath("/HudCanvas/Grenades")->getComponent<engine::Text>();
        for (game::Element* e : level.elements)
            if (e->characterBehaviour) character = e->characterBehaviour.get();
        weapon = character ? character->GetInventory()->GetEquipped().get() : nullptr;
    }
    void poll() {
        spring.UpdateEndValue({50, 50, 50});
        const engine::Vector3 size = spring.Evaluate(settings);
        crosshair->setSizeDelta({size.x, size.y});
        crosshair->setLocalScale({1, 1, 1});
        lines->setAlpha(character->IsAiming() ? 0.0f : 1.0f);
        dot->setAlpha(1.0f);
        canvas->setAlpha(character->IsCursorLocked() ? 1.0f : 0.6f);
        current->setText(std::to_string(weapon->GetAmmunitionCurrent()));
        current->setColor(engine::Color::white());
        total->setText(std::to_string(weapon->GetAmmunitionTotal()));
        grenades->setText(std::to_string(character->GetGrenadesCurrent()));
        grenades->setColor(engine::Color::white());
    }
};

void BM_HudPolling_Ratio(benchmark::State& state) {
    Level level;
    if (level.elements.empty()) {
        state.SkipWithError("no display canvas in level 0");
        return;
    }
    Floor floor(level);
    if (!floor.character || !floor.weapon) {
        state.SkipWithError(floor.character ? "the character has no weapon out" : "the display found no character");
        return;
    }
    engine::Time::state().deltaTime = 1.0f / 60.0f;
    const bench::SideBySide t = bench::timeSideBySide(state, [&] { level.poll(); }, [&] { floor.poll(); });
    state.counters["hud_us"] = t.pathMicros();
    state.counters["floor_us"] = t.floorMicros();
    state.counters["hud_over_floor"] = t.ratio();
    state.counters["elements"] = static_cast<double>(level.elements.size());
    state.counters["allocs/frame"] = t.allocationsPerIteration();
}

} // namespace

BENCHMARK(BM_HudPolling_Ratio)->Unit(benchmark::kMicrosecond);
