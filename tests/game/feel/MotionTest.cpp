/*
 * Runs motions frame by frame in a world and reads the result from the pivot's local position and
 * angles. The applier on the pivot ticks the motions beside it and sums their spring values,
 * weighted by alpha. Springs need time to settle, so most checks run many frames before comparing
 * with the target. The first tests use a stub motion; the later ones build an armed player whose
 * recoil and sway motions draw on shot count, look input and feel data.
 */
#include "support/WorldFixture.h"

#include "engine/Register.h"
#include "engine/anim/Animator.h"
#include "engine/data/TypeRegistry.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"
#include "game/feel/ACurves.h"
#include "game/feel/Feel.h"
#include "game/feel/FeelManager.h"
#include "game/feel/FeelPreset.h"
#include "game/feel/MotionApplier.h"
#include "game/feel/RecoilData.h"
#include "game/feel/RecoilMotion.h"
#include "game/feel/Register.h"
#include "game/feel/SwayData.h"
#include "game/feel/SwayMotion.h"
#include "game/feel/SwayType.h"
#include "game/shooter/Register.h"
#include "game/weapons/ItemAnimationData.h"
#include "game/weapons/Register.h"
#include "tests/game/weapons/ArmedCharacter.h"

#include <gtest/gtest.h>

#include <memory>

using namespace engine;

namespace {

// A motion that moves its pivot to a fixed target and counts its ticks.
class FixedMotion : public game::Motion {
public:
    Vector3 target{1, 2, 3};
    int ticks = 0;
    game::Spring location, rotation;
    void Tick() override {
        ++ticks;
        location.UpdateEndValue(target);
        // Ten times the location target, so the default (1, 2, 3) settles at angles (10, 20, 30)
        // and a mix-up of position and rotation would show.
        rotation.UpdateEndValue(target * 10.0f);
    }
    Vector3 GetLocation() override { return location.Evaluate(game::SpringSettings::Default()); }
    Vector3 GetEulerAngles() override { return rotation.Evaluate(game::SpringSettings::Default()); }
};

void expectNear(Vector3 a, Vector3 b, float tolerance, const char* what) {
    EXPECT_NEAR(a.x, b.x, tolerance) << what;
    EXPECT_NEAR(a.y, b.y, tolerance) << what;
    EXPECT_NEAR(a.z, b.z, tolerance) << what;
}

class MotionTest : public testing_support::WorldFixture {
protected:
    // All types are registered before a test builds its scene.
    void SetUp() override {
        WorldFixture::SetUp();
        registerEngineTypes(TypeRegistry::instance());
        game::registerShooterTypes(TypeRegistry::instance());
        game::registerFeelTypes(TypeRegistry::instance());
        game::registerWeaponsTypes(TypeRegistry::instance());
    }
};

// The pivot starts at (5, 5, 5) yet ends at (1, 2, 3), so by default the applier replaces the
// pose. If alpha were ignored, the two motions would sum to (2, 4, 6).
TEST_F(MotionTest, TheApplierSumsItsMotionsWeightedByAlphaAndAMotionWithoutOneNeverTicks) {
    loadBuiltScene("S", [](Scene& s) {
        SceneObject& pivot = s.createRoot("Pivot");
        pivot.transform().setLocalPosition({5, 5, 5});
        pivot.addComponent<game::MotionApplier>();
        pivot.addComponent<FixedMotion>();
        pivot.addComponent<FixedMotion>().alpha = 0.0f;
        s.createRoot("Loose").addComponent<FixedMotion>();
        SceneObject& empty = s.createRoot("Empty");
        empty.transform().setLocalPosition({5, 5, 5});
        empty.addComponent<game::MotionApplier>();
    });
    frames(240);
    const auto motions = world->find("Pivot")->getComponents<FixedMotion>();
    // Components come back in the order they were added, so index 1 is the motion with alpha 0.
    // One of its ticks falls outside the 240 frames run above.
    EXPECT_EQ(motions[1]->ticks, 241) << "alpha 0 still ticks";
    expectNear(world->find("Pivot")->transform().localPosition(), {1, 2, 3}, 1e-3f, "one full motion, one at 0");
    expectNear(world->find("Pivot")->transform().localEulerAngles(), {10, 20, 30}, 1e-2f, "angles");
    EXPECT_EQ(world->find("Loose")->getComponent<FixedMotion>()->ticks, 0) << "no applier, no ticks";
    // The applier writes even without motions: the start at (5, 5, 5) is overwritten with an exact
    // zero.
    expectNear(world->find("Empty")->transform().localPosition(), {}, 0.0f, "no motions, held at zero");
}

TEST_F(MotionTest, SpringsHoldStillAtThePausedTimeScaleAndAddModeAddsToThePose) {
    loadBuiltScene("S", [](Scene& s) {
        SceneObject& pivot = s.createRoot("Pivot");
        pivot.addComponent<game::MotionApplier>();
        pivot.addComponent<FixedMotion>().target = {0, 0, 1};
    });
    // Six frames leave the spring between rest and its target of 1. The two bounds below confirm
    // that, since a spring already at rest would hold still in any case.
    frames(6);
    const Vector3 midway = world->find("Pivot")->transform().localPosition();
    ASSERT_GT(midway.z, 0.05f);
    ASSERT_LT(midway.z, 0.95f);
    // The scale is 0.01, not 0, yet the position must not change at all: the comparison below is
    // exact.
    Time::setTimeScale(0.01f);
    frames(60);
    EXPECT_EQ(world->find("Pivot")->transform().localPosition(), midway) << "paused, the springs hold still";
    // Full speed again before the mode changes, so the spring can go on to its target.
    Time::setTimeScale(1.0f);
    world->find("Pivot")->getComponent<game::MotionApplier>()->applyMode = game::ApplyMode::Add;
    // With the spring near 1, 120 frames add up to somewhat less or more than 120, and the limit
    // of 100 leaves room for the frames spent settling. Replacing the pose would leave z near 1.
    frames(120);
    // Each frame adds the spring's value (1 at rest) to where the pivot already is.
    EXPECT_GT(world->find("Pivot")->transform().localPosition().z, 100.0f);
}

// A character whose burst, aiming and inputs the test sets.
class Gunner : public weapons_test::ArmedCharacter {
public:
    int shots = 0;
    Vector2 look, move;
    int GetShotsFired() const override { return shots; }
    Vector2 GetInputLook() const override { return look; }
    Vector2 GetInputMovement() const override { return move; }
};

// A curve that returns its time: f(t) = t between 0 and 10.
AnimationCurve identity() { return AnimationCurve({{0, 0, 1, 1}, {10, 10, 1, 1}}); }
// A single key holds 0 at every time. It fills the unused axes, because a channel without exactly
// three curves evaluates to zero on all of them.
AnimationCurve flat() { return AnimationCurve({{0, 0, 0, 0}}); }

// A player with a rifle whose item data carry recoil curves (x = shots) and a feel whose
// standing sway moves x with the look's x and y with the look's y; its view pivot carries the
// applier with a recoil and a sway motion.
class RigMotionTest : public MotionTest {
protected:
    void SetUp() override {
        MotionTest::SetUp();
        auto curves = std::make_shared<game::ACurves>();
        // Location drives only x and rotation only y, so each check can tell the two channels
        // apart.
        curves->locationCurves = {identity(), flat(), flat()};
        curves->rotationCurves = {flat(), identity(), flat()};
        // Only location is scaled here; the rotation multiplier keeps its default of 1.
        curves->locationMultiplier = 0.5f;
        auto recoil = std::make_shared<game::RecoilData>();
        recoil->standingState = curves;
        recoil->standingStateMultiplier = 2.0f;
        auto lookSway = std::make_shared<game::SwayType>();
        // In order: location multiplier, location curves, rotation multiplier, rotation curves.
        // Rotation gets 0 and an empty list, so this sway only moves the pivot.
        lookSway->horizontal = {1.0f, {identity(), flat(), flat()}, 0.0f, {}};
        lookSway->vertical = {1.0f, {flat(), identity(), flat()}, 0.0f, {}};
        auto swayData = std::make_shared<game::SwayData>();
        swayData->look = lookSway;
        // Present but without curves, so movement has nothing to add to the look sway.
        swayData->movement = std::make_shared<game::SwayType>();
        auto feel = std::make_shared<game::Feel>();
        feel->standing.swayData = swayData;
        auto preset = std::make_shared<game::FeelPreset>();
        preset->cameraFeel = feel;
        loadBuiltScene("S", [recoil, preset](Scene& s) {
            SceneObject& player = s.createRoot("Player");
            SceneObject& inventoryObject = player.createChild("Inventory");
            auto& inventory = inventoryObject.addComponent<game::Inventory>();
            game::Weapon& rifle = weapons_test::buildWeapon(inventoryObject, {});
            // The recoil data sits on the weapon object, while the recoil motion is handed only
            // the inventory and the character.
            rifle.sceneObject().addComponent<game::ItemAnimationData>().cameraRecoilData = recoil;
            auto& character = player.addComponent<Gunner>();
            character.inventory = &inventory;
            // No controller is assigned. The sway test relies on this leading to the standing
            // state, the only one given sway data.
            auto& arms = player.addComponent<Animator>();
            auto& feelManager = player.addComponent<game::FeelManager>();
            feelManager.preset = preset;
            SceneObject& pivot = player.createChild("Pivot");
            pivot.addComponent<game::MotionApplier>();
            auto& r = pivot.addComponent<game::RecoilMotion>();
            r.inventoryBehaviour = &inventory;
            r.characterBehaviour = &character;
            auto& sw = pivot.addComponent<game::SwayMotion>();
            sw.inventoryBehaviour = &inventory;
            sw.characterBehaviour = &character;
            sw.characterAnimator = &arms;
            sw.feelManager = &feelManager;
        });
        // Looked up again by path, since the references made while building exist only inside the
        // lambda.
        gunner = world->find("Player")->getComponent<Gunner>();
        pivot = world->find("Player/Pivot");
        sway = pivot->getComponent<game::SwayMotion>();
        sway->alpha = 0.0f; // one motion at a time
    }
    // Not owned: these point into the loaded scene and are set anew for each test.
    Gunner* gunner = nullptr;
    SceneObject* pivot = nullptr;
    game::SwayMotion* sway = nullptr;
};

TEST_F(RigMotionTest, RecoilFollowsTheShotCountAlongItsCurvesAndReturnsToRestWhenTheBurstEnds) {
    frames(120);
    expectNear(pivot->transform().localPosition(), {}, 1e-4f, "0 shots: the curves at 0");
    gunner->shots = 5;
    frames(240);
    // Curve at 5, times the standing multiplier and the curves' location multiplier.
    expectNear(pivot->transform().localPosition(), {5 * 2.0f * 0.5f, 0, 0}, 1e-3f, "5 shots");
    // The curve at 5 gives 5, times the standing multiplier 2 and the rotation multiplier 1: 10
    // degrees.
    EXPECT_NEAR(pivot->transform().localEulerAngles().y, 5.0f * 2.0f, 1e-2f);
    gunner->shots = 0;
    // No reset is called: with the count at 0 the curves give 0 again and the springs travel back.
    frames(240);
    expectNear(pivot->transform().localPosition(), {}, 1e-3f, "back at rest");
}

TEST_F(RigMotionTest, SwayScalesALongLookInputDownToLengthOne) {
    // Swaps the weights from SetUp, so that only sway reaches the pivot.
    pivot->getComponent<game::RecoilMotion>()->alpha = 0.0f;
    sway->alpha = 1.0f;
    // The length is 5, so the input is divided by 5 before it reaches the curves.
    gunner->look = {3, 4};
    frames(240);
    expectNear(pivot->transform().localPosition(), {0.6f, 0.8f, 0}, 1e-3f, "look (3, 4) sways as (0.6, 0.8)");
    // Length 0.3 is under the limit. Normalising without a condition would turn this into 1.
    gunner->look = {0.3f, 0};
    frames(240);
    expectNear(pivot->transform().localPosition(), {0.3f, 0, 0}, 1e-3f, "shorter input unchanged");
}

} // namespace
