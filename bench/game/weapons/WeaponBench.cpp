// One rig's weapon work in a frame: the equipped rifle fires a shot (its ammunition, its own
// controller's "Fire" and "Slide Back") and the arms' kinematics put both hands on its grips, beside
// the floor: the same controller calls, the same ammunition arithmetic and the same two-bone solve
// written out inline over the same transforms. The rig is the shipped arms with the rifle; the
// measured run counts allocations per shot, which must be 0 once warm.
#include "bench/AllocationCounter.h"
#include "bench/ShippedWorld.h"
#include "bench/game/weapons/ArmedPlayer.h"

#include "app/Game.h"
#include "engine/anim/Animator.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/ObjectTemplate.h"
#include "engine/data/SceneLoader.h"
#include "engine/log/Console.h"
#include "engine/math/Mathf.h"
#include "engine/render/Camera.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "game/shooter/AHashes.h"
#include "game/shooter/Bootstraper.h"
#include "game/shooter/Character.h"
#include "game/shooter/CharacterKinematics.h"
#include "game/shooter/InventoryBehaviour.h"
#include "game/weapons/Weapon.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

// Both benchmarks build a rig of their own, so neither inherits animator state or ammunition from
// the other. The scene is loaded and stepped only during that setup; inside the timed loops the
// components are called directly, which keeps the rest of the world's frame out of the numbers.
// The measured side goes through the weapon and kinematics components, while the floor reads only
// the kinematics' transforms and hint weight and keeps its ammunition in a local count.
constexpr float frameTime = 1.0f / 60.0f;

// The raw pointers are borrowed from objects in the world held by the base, so they must not be
// used after the rig is gone.
struct Rig : bench::ShippedWorld {
    Rig() {
        const auto armsTemplate = assets->load<engine::ObjectTemplate>("templates/weapons/Arms.yaml");
        // The template handle is captured by value because the builder runs later, when the scene
        // is loaded.
        world->registerScene("Range", [armsTemplate](engine::Scene& scene) { bench::addArmedPlayer(scene, *armsTemplate); });
        world->loadScene("Range");
        for (int i = 0; i < 10; ++i) world->step(frameTime);
        engine::SceneObject* rifle = world->find("Rifle");
        weapon = rifle->getComponent<game::Weapon>();
        kinematics = rifle->getComponent<game::CharacterKinematics>();
        own = rifle->getComponent<engine::Animator>();
        arms = world->find("Arms")->getComponent<engine::Animator>();
    }
    game::Weapon* weapon = nullptr;
    game::CharacterKinematics* kinematics = nullptr;
    engine::Animator* own = nullptr;
    engine::Animator* arms = nullptr;
};

void FireAndArmSolve(benchmark::State& state) {
    Rig rig;
    game::Weapon& weapon = *rig.weapon;
    game::CharacterKinematics& kinematics = *rig.kinematics;
    for (int i = 0; i < 100; ++i) weapon.Fire(1.0f); // warm: every path once
    weapon.FillAmmunition(0);
    const std::size_t allocationsBefore = bench::allocationCount();
    for (auto _ : state) {
        weapon.Fire(1.0f);
        // Refilling as soon as the magazine is empty lets the next iteration fire a real shot
        // again.
        if (!weapon.HasAmmunition()) weapon.FillAmmunition(0);
        kinematics.update();
        kinematics.lateUpdate();
    }
    const std::size_t allocated = bench::allocationCount() - allocationsBefore;
    state.counters["allocs/shot"] = static_cast<double>(allocated) / static_cast<double>(state.iterations());
    // The check is on the total, so a single allocation in the whole run fails the benchmark even
    // if the per-shot figure rounds to nothing.
    if (allocated != 0) state.SkipWithError("firing and the arm solve allocated");
}

// The floor's two-bone solve: the same steps over the same transforms.
void solveInline(engine::Transform& upper, engine::Transform& lower, engine::Transform& hand,
                 const engine::Transform& target, const engine::Transform& pole, float weightHint, float w) {
    using engine::Quaternion;
    using engine::Vector3;
    const Vector3 a = upper.position(), b = lower.position(), c = hand.position(), t = target.position();
    // Taken before any bone turns, because turning the upper and lower bones carries the hand
    // along; it is written back last.
    const Quaternion handRotation = Quaternion::lerp(hand.rotation(), target.rotation(), w);
    const Vector3 goal = c + (t - c) * engine::mathf::clamp01(w);
    const Vector3 ab = b - a, bc = c - b;
    const float lab = ab.magnitude(), lbc = bc.magnitude();
    // Law of cosines for the elbow angle facing a side of length x. With both bones 0.3 long, x =
    // 0.3 gives a cosine of 0.5, or 60 degrees; x = 0.7 is out of reach, gives -1.72 and is
    // clamped to -1, a straight arm. Both bones need a length above zero.
    auto angle = [&](float x) { return std::acos(std::clamp((lab * lab + lbc * lbc - x * x) / (lab * lbc) / 2.0f, -1.0f, 1.0f)); };
    const float current = angle((c - a).magnitude()), wanted = angle((goal - a).magnitude());
    Vector3 axis = Vector3::cross(ab, bc);
    // A straight arm has no bend plane, so the axis falls back to the pole, then the goal, then
    // up.
    if (axis.sqrMagnitude() < 1e-8f) axis = Vector3::cross(pole.position() - a, bc);
    if (axis.sqrMagnitude() < 1e-8f) axis = Vector3::cross(goal - a, bc);
    if (axis.sqrMagnitude() < 1e-8f) axis = Vector3::up();
    axis = axis.normalized();
    lower.setRotation(Quaternion::angleAxis((current - wanted) * 57.29577951308232f, axis) * lower.rotation());
    // The hand is read again because the elbow turn moved it; its distance from the shoulder now
    // fits, and this swing aims it at the goal.
    upper.setRotation(Quaternion::fromToRotation(hand.position() - a, goal - a) * upper.rotation());
    const Vector3 d = (hand.position() - a).normalized();
    const Vector3 pb = Vector3::projectOnPlane(lower.position() - a, d), ph = Vector3::projectOnPlane(pole.position() - a, d);
    // Turning about the shoulder-hand line moves the elbow but not the hand. An almost straight
    // arm is skipped: for a 0.6 arm the elbow must stand about 0.019 off that line.
    if (pb.sqrMagnitude() > (lab + lbc) * (lab + lbc) * 0.001f && ph.sqrMagnitude() > 0.0f) {
        Quaternion s = Quaternion::fromToRotation(pb, ph);
        // Scaling x, y and z but not w, then normalising, weakens the turn: at weight 0.5 a 90
        // degree turn becomes about 53 degrees.
        s.x *= weightHint;
        s.y *= weightHint;
        s.z *= weightHint;
        const float l = std::sqrt(Quaternion::dot(s, s));
        s = l < 1.1920929e-7f ? Quaternion::identity() : Quaternion{s.x / l, s.y / l, s.z / l, s.w / l};
        upper.setRotation(s * upper.rotation());
    }
    hand.setRotation(handRotation);
}

void FireAndArmSolveFloor(benchmark::State& state) {
    Rig rig;
    engine::Animator& own = *rig.own;
    engine::Animator& arms = *rig.arms;
    const game::CharacterKinematics& k = *rig.kinematics;
    const int fire = game::AHashes::Hash("Fire"), slideBack = game::AHashes::Hash("Slide Back");
    const game::AHashes& h = game::AHashes::Get();
    int ammunition = 30;
    const int capacity = 30;
    for (auto _ : state) {
        own.play(fire, 0, 0.0f);
        ammunition = std::min(ammunition - 1, capacity);
        // Counting down from 30, this is reached once in 30 iterations, just before the refill
        // below.
        if (ammunition == 0) own.setBool(slideBack, true);
        if (ammunition <= 0) ammunition = capacity;
        const float left = arms.getFloat(h.AlphaIKHandLeft), right = arms.getFloat(h.AlphaIKHandRight);
        solveInline(*k.armLeftHierarchy[0], *k.armLeftHierarchy[1], *k.armLeftHierarchy[2], *k.armLeftTarget, *k.hint,
                    k.weightHint, left);
        solveInline(*k.armRightHierarchy[0], *k.armRightHierarchy[1], *k.armRightHierarchy[2], *k.armRightTarget, *k.hint,
                    k.weightHint, right);
        benchmark::DoNotOptimize(ammunition);
    }
}

BENCHMARK(FireAndArmSolve);
BENCHMARK(FireAndArmSolveFloor);

} // namespace
