// The motions of one rig per frame: the shipped on-foot rig of level 0 (the view's applier with
// its five motions, the arms' applier with seven), both appliers' posing pass, beside the floor:
// the same 24 springs chasing targets that move every frame, fed the same curve sets the motions
// read (26 curve-set evaluations: sway, landing, lean, recoil), and the two pivots written. The
// rig stands still on the level's ground with its rifle out. Both alternate inside one loop; the
// appliers' pass must not allocate.
#include <benchmark/benchmark.h>

#include "app/Game.h"
#include "bench/ShippedWorld.h"
#include "bench/SideBySide.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/SceneLoader.h"
#include "engine/log/Console.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"
#include "game/shooter/Bootstraper.h"
#include "game/feel/ACurves.h"
#include "game/feel/AnimationCurveUtilities.h"
#include "game/feel/Feel.h"
#include "game/feel/FeelPreset.h"
#include "game/feel/LeaningData.h"
#include "game/feel/MotionApplier.h"
#include "game/feel/RecoilData.h"
#include "game/feel/Spring.h"
#include "game/feel/SwayData.h"
#include "game/feel/SwayType.h"

#include <chrono>
#include <filesystem>
#include <memory>
#include <vector>

namespace {

using engine::Vector3;

struct Rig : bench::ShippedWorld {
    game::MotionApplier* view = nullptr;
    game::MotionApplier* arms = nullptr;

    Rig() {
        loadGamePlay(30);
        engine::SceneObject* camera = world->findPath("/Players/FirstPersonPlayer/CameraPivot/MainCamera");
        engine::SceneObject* armsObject = world->findPath("/Players/FirstPersonPlayer/CameraPivot/MainCamera/Arms");
        view = camera ? camera->getComponent<game::MotionApplier>() : nullptr;
        arms = armsObject ? armsObject->getComponent<game::MotionApplier>() : nullptr;
    }
    void pose() {
        view->lateUpdate();
        arms->lateUpdate();
    }
};

// The floor: the springs and curve sets the motions use, with nothing around them.
struct Floor {
    std::vector<game::Spring> springs = std::vector<game::Spring>(24);
    std::vector<const std::vector<engine::AnimationCurve>*> curveSets;
    game::SpringSettings settings = game::SpringSettings::Default();
    engine::Transform* view = nullptr;
    engine::Transform* arms = nullptr;
    float t = 0.0f;

    explicit Floor(Rig& rig) {
        auto preset = rig.assets->load<game::FeelPreset>("data/Feel/Default.yaml");
        auto leaning = rig.assets->load<game::LeaningData>("data/Weapons/Rifle/Leaning.yaml");
        auto recoil = rig.assets->load<game::RecoilData>("data/Weapons/Rifle/RecoilWeapon.yaml");
        auto add = [this](const game::ACurves* c) {
            if (!c) return;
            curveSets.push_back(&c->locationCurves);
            curveSets.push_back(&c->rotationCurves);
        };
        auto addSway = [this](const game::SwayData* s) {
            if (!s) return;
            for (const game::SwayType* type : {s->look.get(), s->movement.get()})
                for (const game::SwayDirection* d : {&type->horizontal, &type->vertical}) {
                    curveSets.push_back(&d->locationCurves);
                    curveSets.push_back(&d->rotationCurves);
                }
        };
        for (const game::Feel* feel : {preset->cameraFeel.get(), preset->itemFeel.get()}) {
            addSway(feel->standing.swayData.get());
            add(feel->standing.landingCurves.get());
        }
        add(leaning->cameraStanding.get());
        add(leaning->itemStanding.get());
        add(recoil->standingState.get());
        view = &rig.view->transform();
        arms = &rig.arms->transform();
    }

    void pose() {
        t += 1.0f / 60.0f;
        Vector3 sum;
        for (const auto* curves : curveSets) sum = sum + game::AnimationCurveUtilities::EvaluateCurves(*curves, t);
        benchmark::DoNotOptimize(sum);
        benchmark::DoNotOptimize(settings);
        Vector3 location, angles;
        for (std::size_t i = 0; i < springs.size(); ++i) {
            springs[i].UpdateEndValue(sum * (0.01f * static_cast<float>(i)));
            (i % 2 ? angles : location) = (i % 2 ? angles : location) + springs[i].Evaluate(settings);
        }
        view->setLocalPosition(location);
        view->setLocalEulerAngles(angles);
        arms->setLocalPosition(location);
        arms->setLocalEulerAngles(angles);
    }
};

void BM_Motions_Ratio(benchmark::State& state) {
    Rig rig;
    if (!rig.view || !rig.arms) {
        state.SkipWithError("the shipped rig has no appliers");
        return;
    }
    Floor floor(rig);
    engine::Time::state().deltaTime = 1.0f / 60.0f;
    const bench::SideBySide t = bench::timeSideBySide(state, [&] { rig.pose(); }, [&] { floor.pose(); });
    state.counters["motions_us"] = t.pathMicros();
    state.counters["floor_us"] = t.floorMicros();
    state.counters["motions_over_floor"] = t.ratio();
    state.counters["allocs/frame"] = t.allocationsPerIteration();
    state.counters["curve_sets"] = static_cast<double>(floor.curveSets.size());
    if (t.pathAllocations != 0) state.SkipWithError("the motions allocated");
}

} // namespace

BENCHMARK(BM_Motions_Ratio)->Unit(benchmark::kMicrosecond);
