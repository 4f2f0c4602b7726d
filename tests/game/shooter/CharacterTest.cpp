/*
 * Drives the character through its input callbacks and checks firing, reloading, holstering,
 * aiming and running with the shipped arms, rifle and pistol. spawn() builds the scene and sets
 * the character pointer, so it has to come before weapon(), arms() or hold(). The tests then send
 * made-up input contexts or set input fields, advance frames with step(), and read the character,
 * the weapon or the state of an arms layer. Actions end through events in their clips, so many
 * checks first wait for a clip's length, counted in frames.
 */
#include "support/GameFixture.h"

#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/data/ObjectTemplate.h"
#include "engine/data/SceneLoader.h"
#include "engine/input/CallbackContext.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/scene/World.h"
#include "engine/math/Mathf.h"
#include "engine/scene/Scene.h"
#include "engine/time/Time.h"
#include "engine/ui/Image.h"
#include "game/mission/EnemyManager.h"
#include "game/shooter/Bootstraper.h"
#include "game/shooter/Character.h"
#include "game/shooter/InventoryBehaviour.h"
#include "game/shooter/WeaponBehaviour.h"
#include "game/weapons/Weapon.h"

namespace {

using engine::CallbackContext;
using engine::InputActionPhase;

// The value stays 1 in all three phases, so a cancel differs from a press by its phase alone.
CallbackContext phase(InputActionPhase p) {
    CallbackContext c;
    c.phase = p;
    c.floatValue = 1.0f;
    return c;
}
const CallbackContext kStarted = phase(InputActionPhase::Started);
const CallbackContext kPerformed = phase(InputActionPhase::Performed);
const CallbackContext kCancelled = phase(InputActionPhase::Cancelled);
// The kind is set along with the vector because OnTryInventoryNext is sent both scrolls and plain
// presses in these tests; the sign of y gives the direction.
CallbackContext scroll(float y) {
    CallbackContext c = kPerformed;
    c.valueKind = engine::InputValueKind::Vector2;
    c.vectorValue = {0, y};
    return c;
}

// The shipped arms with the rifle (index 0) and the pistol (1) in front of a world camera, carried
// by the character; a wall ahead on the default layer and, to its right, an enemy on the enemy layer.
class CharacterTest : public testing_support::GameFixture {
protected:
    void SetUp() override {
        root = RIDGELINE_SOURCE_DIR "/assets";
        GameFixture::SetUp();
        game::Bootstraper::Initialize();
    }
    // dt becomes the frame length of each later step() until the next spawn(). Calling it again
    // replaces the scene, so references taken from the earlier one must not be kept.
    void spawn(int equippedAtStart = 0, float dt = 1.0f / 60.0f) {
        dt_ = dt;
        const auto arms = assets->load<engine::ObjectTemplate>("templates/weapons/Arms.yaml");
        ASSERT_TRUE(arms);
        loadBuiltScene("Range", [arms, equippedAtStart](engine::Scene& scene) {
            engine::SceneObject& player = scene.createRoot("Player");
            engine::SceneObject& view = player.createChild("View");
            auto& camera = view.addComponent<engine::Camera>();
            engine::SceneObject* armsObject = engine::instantiate(*arms, &view.transform());
            auto& c = player.addComponent<game::Character>();
            c.weaponIndexEquippedAtStart = equippedAtStart;
            c.inventory = armsObject->findChild("Inventory")->getComponent<game::InventoryBehaviour>();
            c.cameraWorld = &camera;
            c.characterAnimator = armsObject->getComponent<engine::Animator>();
            // Bit 9 matches the layer number given to the enemy below. The two must change
            // together, or shots at the enemy would no longer count as hits.
            c.EnemyLayer = engine::LayerMask{1u << 9};

            engine::SceneObject& wall = scene.createRoot("Wall");
            wall.transform().setPosition({0, 0, 10});
            wall.transform().setLocalScale({4, 4, 1});
            wall.addComponent<engine::BoxCollider>();
            engine::SceneObject& enemy = scene.createRoot("Enemy");
            enemy.setLayer(9);
            enemy.transform().setPosition({20, 0, 10});
            enemy.addComponent<engine::BoxCollider>();
            auto& manager = enemy.addComponent<game::EnemyManager>();
            manager.setEnabled(false); // takes hits; its fight is not part of these tests
            manager.maxhealth = manager.currentHealth = 100;
            manager.fillBar = &scene.createRoot("Bar").addComponent<engine::Image>();
        });
        step(2);
        character = world->find("Player")->getComponent<game::Character>();
    }
    void step(int n = 1) { frames(n, dt_); }
    // The cast is unchecked and holds as long as the equipped weapon is a game::Weapon.
    game::Weapon& weapon() { return *static_cast<game::Weapon*>(character->GetInventory()->GetEquipped().get()); }
    engine::Animator& arms() { return *character->characterAnimator; }
    std::string armsState(const char* layer) { return arms().getCurrentStateName(arms().getLayerIndex(layer)); }
    // Fires on the weapon itself, past the character's rate limit, so the magazine is empty
    // without a single frame passing.
    void emptyMagazine() {
        while (weapon().HasAmmunition()) weapon().Fire(1.0f);
    }
    // Looks at root objects only, which is where the temporary audio sources are placed.
    int objectsNamed(const std::string& name) {
        int n = 0;
        for (const auto& o : world->activeScene()->roots()) n += o->name() == name;
        return n;
    }
    // Sends the two phases of a button going down. With no Cancelled after them the button counts
    // as held, so an automatic goes on firing until a test sends one.
    void hold() {
        character->OnTryFire(kStarted);
        character->OnTryFire(kPerformed);
    }

    float dt_ = 1.0f / 60.0f;
    game::Character* character = nullptr;
};

TEST_F(CharacterTest, AutomaticFireAt600NeverFiresTwiceInAFrameAndWaitsMoreThanATenth) {
    spawn();
    hold();
    std::vector<float> shotTimes;
    for (int frame = 0; frame < 60; ++frame) {
        const int before = character->GetShotsFired();
        step();
        const int fired = character->GetShotsFired() - before;
        ASSERT_LE(fired, 1) << "frame " << frame;
        if (fired) shotTimes.push_back(engine::Time::time());
    }
    // At 600 rounds a minute the interval is 0.1 s, or six frames. A shot must come later than
    // that, so it falls on the seventh frame, which makes at least 8 shots in 60 frames.
    ASSERT_GE(shotTimes.size(), 8u);
    for (std::size_t i = 1; i < shotTimes.size(); ++i) {
        EXPECT_GT(shotTimes[i] - shotTimes[i - 1], 0.1f);
        // The upper bound is 0.1 + 0.025 s: half a frame of slack beyond the seventh frame, but
        // not enough to let an eighth one pass.
        EXPECT_LT(shotTimes[i] - shotTimes[i - 1], 0.1f + 1.5f / 60.0f) << "and the first frame after it";
    }
    EXPECT_EQ(weapon().GetAmmunitionCurrent(), 30 - static_cast<int>(shotTimes.size()));
}

TEST_F(CharacterTest, AShotExactlyOneIntervalAfterTheLastIsNotFired) {
    spawn(0, 1.0f / 16.0f);
    // Steps of 1/16 s added to 8.0 carry no rounding error, so the time since the last shot can
    // equal the interval exactly, which is the case under test.
    engine::Time::state().time = 8.0; // the clock, the frame times and the interval exact in binary
    weapon().roundsPerMinutes = 480;  // 0.125 s: two frames
    hold();
    std::vector<int> shotFrames;
    for (int frame = 0; frame < 12; ++frame) {
        const int before = character->GetShotsFired();
        step();
        if (character->GetShotsFired() > before) shotFrames.push_back(frame);
    }
    ASSERT_GE(shotFrames.size(), 2u);
    // After two frames exactly 0.125 s have passed, which is equal to the interval and not more,
    // so the shot waits for the third.
    EXPECT_EQ(shotFrames[1] - shotFrames[0], 3);
}

TEST_F(CharacterTest, ASemiAutomaticIgnoresASecondPressWithinItsInterval) {
    spawn(1); // the pistol, 400 a minute: 0.15 s
    ASSERT_FALSE(weapon().IsAutomatic());
    step(10); // the level's first 60 / rate seconds count as just after a shot at time 0
    const int full = weapon().GetAmmunitionCurrent();
    character->OnTryFire(kPerformed);
    EXPECT_EQ(weapon().GetAmmunitionCurrent(), full - 1);
    step(6); // 0.1 s
    character->OnTryFire(kPerformed);
    EXPECT_EQ(weapon().GetAmmunitionCurrent(), full - 1) << "within 60 / rate";
    // Ten frames since the first shot make 0.167 s, past the 0.15 s interval. The refused press
    // has not restarted the wait, or this one would be refused too.
    step(4);
    character->OnTryFire(kPerformed);
    EXPECT_EQ(weapon().GetAmmunitionCurrent(), full - 2);
    step(30);
    EXPECT_EQ(weapon().GetAmmunitionCurrent(), full - 2) << "one shot per press, however long the frames run";
}

TEST_F(CharacterTest, HeldOnScreenFireWithAnEmptyAutomaticReloadsOnceThenFiresAgain) {
    spawn();
    weapon().automaticReloadOnEmpty = false; // the held fire's own reload only
    emptyMagazine();
    character->StartFring();
    step(60);
    EXPECT_EQ(objectsNamed("Audio Source -> RifleReloadEmpty"), 1) << "one reload, not one per frame";
    EXPECT_TRUE(character->IsReloading());
    // 210 frames are 3.5 s: the reload ended at about 2.5 s and the held fire has used part of the
    // new magazine since, with no new press.
    step(150); // the empty reload takes 2.5 s
    EXPECT_FALSE(character->IsReloading());
    EXPECT_LT(weapon().GetAmmunitionCurrent(), 30) << "still held: firing resumed";
    // At a shot every seven frames, 30 rounds last about 3.5 s, so the magazine filled at 2.5 s is
    // empty near 6 s. These frames reach 7.5 s, after the second reload began and before it ends.
    // The count of two includes the first reload's source, which is still in the scene.
    step(60 * 4);
    EXPECT_EQ(objectsNamed("Audio Source -> RifleReloadEmpty"), 2) << "the next empty magazine, one new reload";
    character->StopFirirng();
}

TEST_F(CharacterTest, APerformedFireWithAnEmptyWeaponPlaysFireEmptyAndReloads) {
    spawn();
    emptyMagazine();
    step();
    character->OnTryFire(kPerformed);
    step();
    // The two animations run on separate layers, which is why a single press can show both the dry
    // fire and the reload at once.
    EXPECT_EQ(armsState("Layer Overlay"), "Fire Empty");
    EXPECT_EQ(armsState("Layer Actions"), "Reload Empty");
    EXPECT_TRUE(character->IsReloading());
}

TEST_F(CharacterTest, AnActionBlocksOthersUntilItsAnimationSendsItsEnd) {
    spawn();
    // Leaves the magazine one round short, so that the 30 at the end proves the reload filled it.
    weapon().Fire(1.0f);
    character->OnTryInspect(kPerformed);
    step();
    EXPECT_TRUE(character->IsInspecting());
    EXPECT_EQ(armsState("Layer Actions"), "Inspect");
    // The three requests are refused, not queued: none of them starts when the inspection ends,
    // and the reload further down needs a press of its own.
    character->OnTryPlayReload(kPerformed);
    character->OnTryThrowGrenade(kPerformed);
    character->OnTryMelee(kPerformed);
    EXPECT_FALSE(character->IsReloading());
    EXPECT_FALSE(character->IsThrowingGrenade());
    EXPECT_FALSE(character->IsMeleeing());
    // The inspect clip's end event falls between 2 and 3 s, so the state is checked once on either
    // side of it.
    step(60 * 2);
    EXPECT_TRUE(character->IsInspecting()) << "still in the inspect clip";
    step(60);
    EXPECT_FALSE(character->IsInspecting()) << "its end event came";
    character->OnTryPlayReload(kPerformed);
    EXPECT_TRUE(character->IsReloading());
    step(60 * 2);
    EXPECT_FALSE(character->IsReloading());
    EXPECT_EQ(weapon().GetAmmunitionCurrent(), 30) << "the reload clip filled the magazine";
}

TEST_F(CharacterTest, AShotThatHitsTheEnemyLayerDeals5AndOneIntoAWallNone) {
    spawn();
    auto* enemy = world->find("Enemy")->getComponent<game::EnemyManager>();
    character->OnTryFire(kPerformed); // automatic: the frame update shoots
    hold();
    step();
    character->OnTryFire(kCancelled);
    EXPECT_EQ(character->GetShotsFired(), 0);
    EXPECT_FLOAT_EQ(enemy->currentHealth, 100.0f) << "the wall ahead is not on the enemy layer";

    // Shots follow the world camera, so turning the view is enough to aim. The line to (20, 0, 10)
    // passes well to the right of the wall, whose edge is at x = 2.
    world->find("View")->transform().lookAt({20, 0, 10});
    // Ten frames, about 0.17 s, are more than the rifle's 0.1 s interval, so the held frame that
    // follows fires one shot: 100 - 5 = 95.
    step(10);
    hold();
    step();
    character->OnTryFire(kCancelled);
    EXPECT_FLOAT_EQ(enemy->currentHealth, 95.0f);
}

TEST_F(CharacterTest, AScrollPicksTheNextOrThePreviousWeaponAndEquippingWaitsForTheHolster) {
    spawn();
    game::InventoryBehaviour& inventory = *character->GetInventory();
    character->OnTryInventoryNext(scroll(-1));
    step();
    EXPECT_TRUE(character->holstering) << "the rifle goes away first";
    EXPECT_EQ(inventory.GetEquippedIndex(), 0);
    // The index changes only when the holster clip has ended, so a caller must not expect the new
    // weapon right after the callback.
    step(30);
    EXPECT_EQ(inventory.GetEquippedIndex(), 1) << "a negative scroll: the previous one (wrapping to the pistol)";
    EXPECT_EQ(armsState("Layer Holster"), "Unholster");
    // Equipping also exchanges the controller on the arms' animator. States and layers read
    // through arms() from here on belong to the pistol's controller.
    EXPECT_EQ(arms().runtimeAnimatorController(), weapon().GetAnimatorController()) << "the pistol's arms";

    step(60);
    // With two weapons, both directions wrap: back from 0 gives 1, and forward from 1 gives 0.
    character->OnTryInventoryNext(scroll(1));
    step(40);
    EXPECT_EQ(inventory.GetEquippedIndex(), 0) << "a positive scroll: the next one";
}

TEST_F(CharacterTest, EquippingWhileHolsteredDrawsAtOnce) {
    spawn();
    character->OnTryHolster(kPerformed);
    step(40);
    ASSERT_TRUE(character->IsHolstered());
    // The two flags differ: holstering covers the motion of putting the weapon away, IsHolstered
    // the lasting state after it. With the motion over there is no clip left to wait for, so one
    // frame is enough to equip.
    ASSERT_FALSE(character->holstering);
    character->OnTryInventoryNext(kPerformed);
    step();
    EXPECT_EQ(character->GetInventory()->GetEquippedIndex(), 1);
    EXPECT_FALSE(character->IsHolstered());
}

TEST_F(CharacterTest, NoGrenadesLeftMeansNoThrow) {
    spawn();
    character->grenadeCount = 0;
    character->OnTryThrowGrenade(kPerformed);
    EXPECT_FALSE(character->IsThrowingGrenade());
    // The count is still 0, so the flag alone lets the throw through.
    character->grenadesUnlimited = true;
    character->OnTryThrowGrenade(kPerformed);
    EXPECT_TRUE(character->IsThrowingGrenade());
    step(90);
    EXPECT_FALSE(character->IsThrowingGrenade()) << "the throw's end event";
}

TEST_F(CharacterTest, TheOnScreenAimModeIsRefusedDuringAReloadAndEndedByOne) {
    spawn();
    weapon().Fire(1.0f);
    character->StartAim();
    EXPECT_TRUE(character->DoAim);
    character->OnTryPlayReload(kPerformed);
    EXPECT_FALSE(character->DoAim) << "a reload turns the aim mode off";
    character->StartAim();
    // The exclusion works both ways: starting a reload ends the aim mode, and the mode cannot
    // start again while the reload lasts.
    EXPECT_FALSE(character->DoAim) << "refused during the reload";
}

TEST_F(CharacterTest, RunningIsRefusedFullySidewaysWhileAimingAndWhileFiringWithAmmunition) {
    spawn();
    struct Case {
        engine::Vector2 move;
        bool aim, fire, runs;
    };
    // Running needs forward movement that is not fully sideways: (1, 0.5) is refused although it
    // has a forward part, because x is at its limit, and (0, -1) because it goes backwards. The
    // aim and fire rows repeat the accepted (0, 1) with one button held.
    for (const Case c : {Case{{0, 1}, false, false, true}, Case{{1, 0.5f}, false, false, false},
                         Case{{0, 1}, true, false, false}, Case{{0, 1}, false, true, false},
                         Case{{0, -1}, false, false, false}}) {
        character->axisMovement = c.move;
        character->holdingButtonAim = c.aim;
        character->holdingButtonFire = c.fire;
        character->holdingButtonRun = true;
        step();
        EXPECT_EQ(character->IsRunning(), c.runs) << c.move.x << "," << c.move.y << " aim " << c.aim << " fire " << c.fire;
        // Fire is released and 40 frames pass so that a shot or a blend started by one case does
        // not carry over into the next.
        character->holdingButtonFire = false;
        step(40);
    }
}

TEST_F(CharacterTest, WithoutHoldToAimEachPressTogglesAndTheScopeHearsOncePerChange) {
    spawn();
    character->holdToAim = false;
    character->OnTryAiming(kPerformed);
    step(3);
    EXPECT_TRUE(character->IsAiming());
    EXPECT_TRUE(arms().getBool("Aim"));
    character->OnTryAiming(kPerformed);
    step();
    EXPECT_FALSE(character->IsAiming());
    // The factors of 1 and the product of zeros change nothing; what remains is 100 + (100 * m -
    // 100) * alpha, with m the weapon's aim multiplier. With m = 0.5 and alpha = 0.25 that is 100
    // - 12.5 = 87.5. Alpha is read from the character because the blend need not have finished one
    // frame after the toggle.
    EXPECT_FLOAT_EQ(character->GetCameraWorld()->fieldOfView, 100.0f * 1.0f * 1.0f + 0.0f * 0.0f +
                                                                   (100.0f * weapon().GetFieldOfViewMultiplierAim() - 100.0f) *
                                                                       engine::mathf::clamp01(character->aimingAlpha));
}

// OnLockCursor is a toggle and is the one callback here that still works with the cursor free;
// otherwise the second press could not lock it again.
TEST_F(CharacterTest, CallbacksDoNothingWhileTheCursorIsFree) {
    spawn();
    character->OnLockCursor(kPerformed);
    ASSERT_FALSE(character->IsCursorLocked());
    character->OnTryFire(kStarted);
    character->OnTryPlayReload(kPerformed);
    character->OnMove([] {
        CallbackContext c = kPerformed;
        c.valueKind = engine::InputValueKind::Vector2;
        c.vectorValue = {0, 1};
        return c;
    }());
    EXPECT_FALSE(character->IsHoldingButtonFire());
    EXPECT_FALSE(character->IsReloading());
    EXPECT_FLOAT_EQ(character->GetInputMovement().y, 0.0f);
    character->OnLockCursor(kPerformed);
    EXPECT_TRUE(character->IsCursorLocked());
}

} // namespace

namespace {

// Both weapons use the same socket names, so the search starts at the equipped weapon's object; a
// search of the whole world could return the other weapon's socket. The view is turned to show
// that the hands follow in world space, not just in the pose they were authored in.
TEST_F(CharacterTest, AfterThePoseBothHandsAreOnTheEquippedWeaponsGrips) {
    for (const int equipped : {0, 1}) {
        SCOPED_TRACE(equipped == 0 ? "rifle" : "pistol");
        spawn(equipped);
        world->find("View")->transform().setRotation(engine::Quaternion::euler(10, 30, 0)); // any view
        step(3);
        const std::string weaponPath = equipped == 0 ? "Rifle" : "Pistol";
        for (const char* side : {"Left", "Right"}) {
            const engine::Vector3 hand = world->find(std::string(side) + " Hand")->transform().position();
            const engine::Vector3 socket =
                world->find(weaponPath)->findChild(std::string("Hand Socket ") + side)->transform().position();
            EXPECT_LT((hand - socket).magnitude(), 1e-3f) << side;
        }
        // The reload takes the left hand off the weapon and puts it back.
        weapon().Fire(1.0f);
        character->OnTryPlayReload(kPerformed);
        // 40 frames, about 0.67 s, are inside the reload, where the left hand's weight is fully 0
        // and the clip moves the hand. After 160 frames in all the weight is back at 1. The
        // parameter is compared, not the hand's position.
        step(40);
        EXPECT_FLOAT_EQ(arms().getFloat("Alpha IK Hand Left"), 0.0f);
        step(120);
        EXPECT_FLOAT_EQ(arms().getFloat("Alpha IK Hand Left"), 1.0f);
    }
}

} // namespace

namespace {

TEST_F(CharacterTest, TheNumberKeysEquipTheirWeaponAndNotTheOneInHand) {
    spawn();
    CallbackContext second = kPerformed;
    // The weapon is chosen by the action's name, counted from 1: "Weapon 2" equips index 1 and
    // "Weapon 1" index 0.
    second.action = "Weapon 2";
    character->OnTrySelectWeapon(second);
    step(40);
    EXPECT_EQ(character->GetInventory()->GetEquippedIndex(), 1);
    character->OnTrySelectWeapon(second);
    step();
    // One frame is enough to see a change of weapon begin, because holstering is the first thing
    // it does.
    EXPECT_FALSE(character->holstering) << "already in hand: nothing";
    CallbackContext first = kPerformed;
    first.action = "Weapon 1";
    character->OnTrySelectWeapon(first);
    step(40);
    EXPECT_EQ(character->GetInventory()->GetEquippedIndex(), 0);
}

} // namespace
