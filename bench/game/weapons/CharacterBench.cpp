// The character's frame and the flying objects' share of one.
//
// CharacterFrame: one frame of the character holding fire with the rifle (gating, the held-fire
// shot with its hit ray, the arms' parameters, both fields of view), beside the floor: the same
// parameter writes, the weapon's shot, the same ray cast straight on the physics facade and the
// same look for an enemy on what it hit.
//
// Projectiles: 200 live rounds in flight and 200 impact effects in a frame, beside the same bodies
// and objects without the components (the physics step and the frame alone).
#include "bench/AllocationCounter.h"
#include "bench/ShippedWorld.h"
#include "bench/game/weapons/ArmedPlayer.h"

#include "app/Game.h"
#include "engine/anim/Animator.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/ObjectTemplate.h"
#include "engine/data/SceneLoader.h"
#include "engine/input/CallbackContext.h"
#include "engine/log/Console.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Camera.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"
#include "engine/physics/Collider.h"
#include "game/mission/EnemyManager.h"
#include "game/shooter/AHashes.h"
#include "game/shooter/Bootstraper.h"
#include "game/shooter/Character.h"
#include "game/shooter/InventoryBehaviour.h"
#include "game/weapons/ImpactScript.h"
#include "game/weapons/Projectile.h"
#include "game/weapons/Weapon.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

namespace {

constexpr float frameTime = 1.0f / 60.0f;

struct Range : bench::ShippedWorld {
    explicit Range(std::function<void(engine::Scene&, engine::AssetDatabase&)> build) {
        engine::AssetDatabase& db = *assets;
        world->registerScene("Range", [build, &db](engine::Scene& scene) { build(scene, db); });
        world->loadScene("Range");
        for (int i = 0; i < 10; ++i) world->step(frameTime);
    }
};

void armedPlayer(engine::Scene& scene, engine::AssetDatabase& db) {
    const auto arms = db.load<engine::ObjectTemplate>("templates/weapons/Arms.yaml");
    game::Character& c = bench::addArmedPlayer(scene, *arms);
    c.EnemyLayer = engine::LayerMask{1u << 9};
    engine::SceneObject& wall = scene.createRoot("Wall");
    wall.setLayer(9);
    wall.transform().setPosition({0, 0, 20});
    wall.addComponent<engine::BoxCollider>().setSize({10, 10, 1});
}

// Every iteration is a frame 0.2 s after the last, so the rifle fires in each; its magazine is kept
// from running dry (an empty one would start a reload instead).
void CharacterFrame(benchmark::State& state) {
    Range range(armedPlayer);
    auto* character = range.world->find("Player")->getComponent<game::Character>();
    auto& weapon = *static_cast<game::Weapon*>(character->GetInventory()->GetEquipped().get());
    engine::CallbackContext press;
    press.phase = engine::InputActionPhase::Started;
    character->OnTryFire(press);
    engine::TimeState& clock = engine::Time::state();
    clock.deltaTime = frameTime;
    for (int i = 0; i < 50; ++i) {
        clock.time += 0.2;
        character->update();
        weapon.FillAmmunition(0);
    }
    const std::size_t allocationsBefore = bench::allocationCount();
    for (auto _ : state) {
        clock.time += 0.2;
        character->update();
        if (weapon.GetAmmunitionCurrent() < 2) weapon.FillAmmunition(0);
    }
    const std::size_t allocated = bench::allocationCount() - allocationsBefore;
    state.counters["allocs/frame"] = static_cast<double>(allocated) / static_cast<double>(state.iterations());
    if (allocated != 0) state.SkipWithError("the character's frame allocated");
}

void CharacterFrameFloor(benchmark::State& state) {
    Range range(armedPlayer);
    auto* character = range.world->find("Player")->getComponent<game::Character>();
    auto& weapon = *static_cast<game::Weapon*>(character->GetInventory()->GetEquipped().get());
    engine::Animator& arms = *character->characterAnimator;
    engine::Camera& camera = *character->cameraWorld;
    const engine::Transform& view = camera.transform();
    const game::AHashes& h = game::AHashes::Get();
    const int fire = game::AHashes::Hash("Fire"), playRate = game::AHashes::Hash("Play Rate Locomotion");
    engine::TimeState& clock = engine::Time::state();
    clock.deltaTime = frameTime;
    int hits = 0;
    for (auto _ : state) {
        clock.time += 0.2;
        const float dt = engine::Time::deltaTime();
        weapon.Fire(1.0f);
        arms.crossFade(fire, 0.05f, 3, 0.0f);
        engine::RaycastHit hit;
        if (engine::Physics::raycast(view.position(), view.forward(), hit, engine::Physics::Infinity,
                                     engine::LayerMask{1u << 9}))
            hits += hit.collider->sceneObject().getComponent<game::EnemyManager>() != nullptr;
        arms.setFloat(h.LeaningForward, 0.0f, 0.5f, dt);
        arms.setFloat(h.Movement, 0.0f, 0.15f, dt);
        arms.setFloat(h.AimingSpeedMultiplier, 1.0f);
        arms.setFloat(h.Turning, 0.0f, 0.4f, dt);
        arms.setFloat(h.Horizontal, 0.0f, 0.15f, dt);
        arms.setFloat(h.Vertical, 0.0f, 0.15f, dt);
        arms.setFloat(h.AimingAlpha, 0.0f, 0.3f, dt);
        arms.setFloat(playRate, 1.0f, 0.2f, dt);
        arms.setFloat(h.PlayRateLocomotionForward, 1.0f, 0.2f, dt);
        arms.setFloat(h.PlayRateLocomotionSideways, 1.0f, 0.2f, dt);
        arms.setFloat(h.PlayRateLocomotionBackwards, 1.0f, 0.2f, dt);
        arms.setBool(h.Aim, false);
        arms.setBool(h.Running, false);
        arms.setBool(h.Crouching, false);
        camera.fieldOfView = 100.0f * weapon.GetFieldOfViewMultiplierAim();
        if (weapon.GetAmmunitionCurrent() < 2) weapon.FillAmmunition(0);
    }
    benchmark::DoNotOptimize(hits);
}

constexpr int kFlying = 200;

// Rounds flying side by side through empty air (nothing to strike during the run) and impact effects
// left on the ground; `components` says whether they carry the projectile and impact components.
void flyingRounds(engine::Scene& scene, bool components) {
    for (int i = 0; i < kFlying; ++i) {
        engine::SceneObject& round = scene.createRoot("Round");
        round.transform().setPosition({static_cast<float>(i % 20) * 2.0f, 5.0f + static_cast<float>(i / 20), 0.0f});
        round.addComponent<engine::SphereCollider>().setRadius(0.02f);
        auto& body = round.addComponent<engine::Rigidbody>();
        body.setUseGravity(false);
        body.setVelocity({0, 0, 1});
        engine::SceneObject& impact = scene.createRoot("Impact");
        impact.transform().setPosition({static_cast<float>(i % 20) * 2.0f, 0.0f, -5.0f});
        if (!components) continue;
        auto& projectile = round.addComponent<game::Projectile>();
        projectile.destroyAfter = 1e6f;
        impact.addComponent<game::ImpactScript>().despawnTimer = 1e6f;
    }
}

void Projectiles(benchmark::State& state) {
    Range range([](engine::Scene& scene, engine::AssetDatabase&) { flyingRounds(scene, true); });
    for (auto _ : state) range.world->step(frameTime);
}

void ProjectilesFloor(benchmark::State& state) {
    Range range([](engine::Scene& scene, engine::AssetDatabase&) { flyingRounds(scene, false); });
    for (auto _ : state) range.world->step(frameTime);
}

BENCHMARK(CharacterFrame);
BENCHMARK(CharacterFrameFloor);
BENCHMARK(Projectiles);
BENCHMARK(ProjectilesFloor);

} // namespace
