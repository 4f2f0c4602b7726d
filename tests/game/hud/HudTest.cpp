/*
 * Tests the display elements against a small scene built in code, with a stub player and a stub
 * body whose plain fields stand in for real input and physics. A test sets those fields, runs
 * frames so the elements read them, and then checks sizes, alphas, texts, colours or enabled
 * flags. Values that ease toward a goal get 240 frames to settle, while the counters, the weapon
 * picture and the menu are checked after one or two. The tables of cases run on one scene, so each
 * case starts from what the previous one left behind.
 */
#include "support/WorldFixture.h"

#include "engine/Register.h"
#include "engine/data/TypeRegistry.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/render/PostProcessVolume.h"
#include "engine/render/QualitySettings.h"
#include "engine/ui/Image.h"
#include "game/hud/Crosshair.h"
#include "game/hud/ImageWeapon.h"
#include "game/hud/MenuQualitySettings.h"
#include "game/hud/Register.h"
#include "game/hud/TextAmmunitionCurrent.h"
#include "game/hud/TextGrenadesCurrent.h"
#include "game/shooter/Bootstraper.h"
#include "game/shooter/MovementBehaviour.h"
#include "game/shooter/Register.h"
#include "game/weapons/Magazine.h"
#include "game/weapons/Muzzle.h"
#include "game/weapons/Register.h"
#include "game/weapons/Scope.h"
#include "game/weapons/WeaponAttachmentManager.h"
#include "tests/game/weapons/ArmedCharacter.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// The character's states as the display reads them, set by each test.
class Player : public weapons_test::ArmedCharacter {
public:
    // The defaults describe a standing player with the weapon ready, so a test only has to set
    // what differs from that.
    bool aiming = false, holstered = false, running = false, reloading = false, crouching = false;
    bool cursorLocked = true;
    // Two of two grenades is a full count, which is why the grenade counter is expected to start
    // out white.
    int shots = 0, grenades = 2, grenadesTotal = 2;
    Vector2 move;
    bool IsAiming() const override { return aiming; }
    bool IsHolstered() const override { return holstered; }
    bool IsRunning() const override { return running; }
    bool IsReloading() const override { return reloading; }
    bool IsCrouching() const override { return crouching; }
    bool IsCursorLocked() const override { return cursorLocked; }
    int GetShotsFired() const override { return shots; }
    int GetGrenadesCurrent() const override { return grenades; }
    int GetGrenadesTotal() const override { return grenadesTotal; }
    Vector2 GetInputMovement() const override { return move; }
};

// A body on the ground (or not), moving vertically at `velocity`.
class Body : public game::MovementBehaviour {
public:
    bool grounded = true;
    Vector3 velocity;
    float GetLastJumpTime() const override { return 0; }
    float GetMultiplierForward() const override { return 1; }
    float GetMultiplierSideways() const override { return 1; }
    float GetMultiplierBackwards() const override { return 1; }
    Vector3 GetVelocity() const override { return velocity; }
    bool IsGrounded() const override { return grounded; }
    // Returns the same flag as IsGrounded, so a change of `grounded` is never reported as a
    // landing or a take-off between two frames.
    bool WasGrounded() const override { return grounded; }
    bool IsJumping() const override { return false; }
    bool CanCrouch(bool) const override { return true; }
    // Stays false whatever a test sets: crouching is expressed through the Player's own flag
    // alone.
    bool IsCrouching() const override { return false; }
    void Jump() override {}
    void Crouch(bool) override {}
    void TryCrouch(bool) override {}
    void TryToggleCrouch() override {}
};

class HudTest : public testing_support::WorldFixture {
protected:
    // The order matters: the component types are registered and the bootstrapper has run before
    // the scene is built, the display is switched on only once the loaded scene holds the player,
    // and the pointers the tests use are looked up last.
    void SetUp() override {
        WorldFixture::SetUp();
        registerEngineTypes(TypeRegistry::instance());
        game::registerShooterTypes(TypeRegistry::instance());
        game::registerWeaponsTypes(TypeRegistry::instance());
        game::registerHudTypes(TypeRegistry::instance());
        game::Bootstraper::Initialize();
        loadBuiltScene("S", [](Scene& s) {
            SceneObject& player = s.createRoot("Player");
            SceneObject& inventoryObject = player.createChild("Inventory");
            // The inventory and its weapon come first because the Player component is handed the
            // inventory's address below.
            auto& inventory = inventoryObject.addComponent<game::Inventory>();
            weapons_test::buildWeapon(inventoryObject, {});
            player.addComponent<Body>();
            player.addComponent<Player>().inventory = &inventory;
            SceneObject& hud = s.createRoot("Hud");
            hud.setActive(false); // made after the player, as the spawner does
            SceneObject& cross = hud.createChild("Crosshair");
            // The crosshair is sized through a RectTransform, so the object is given one before
            // its address is stored in the component.
            RectTransform& rect = cross.useTransform<RectTransform>();
            SceneObject& lines = cross.createChild("Lines");
            SceneObject& dot = cross.createChild("Dot");
            auto& c = cross.addComponent<game::Crosshair>();
            c.mainRectTransform = &rect;
            // The lines and the dot have separate canvas groups, which lets one fade while the
            // other stays, as when the weapon is holstered.
            c.crosshairCanvasGroup = &lines.addComponent<CanvasGroup>();
            c.dotCanvasGroup = &dot.addComponent<CanvasGroup>();
            SceneObject& ammo = hud.createChild("Ammo");
            ammo.addComponent<Text>();
            ammo.addComponent<game::TextAmmunitionCurrent>();
            SceneObject& grenades = hud.createChild("Grenades");
            grenades.addComponent<Text>();
            grenades.addComponent<game::TextGrenadesCurrent>();
        });
        world->findPath("/Hud")->setActive(true);
        player = world->find("Player")->getComponent<Player>();
        body = world->find("Player")->getComponent<Body>();
        crosshair = world->findPath("/Hud/Crosshair")->getComponent<game::Crosshair>();
    }
    // Non-owning pointers into the loaded scene, filled in by SetUp for each test.
    Player* player = nullptr;
    Body* body = nullptr;
    game::Crosshair* crosshair = nullptr;
};

TEST_F(HudTest, TheCrosshairSpreadsWithTheStateAndStaysWithinItsLimits) {
    struct Case {
        const char* state;
        Vector2 move;
        bool running, crouching, grounded;
        float size;
    };
    // The sizes are settled values. Forward input widens the resting 50 by 25 and (1, 1) widens it
    // by 50, while running with the same forward input gives 65, narrower than walking. Falling
    // gives 100 with the input that gives 75 on the ground.
    const Case cases[] = {
        {"at rest", {}, false, false, true, 50},
        {"crouched at rest: 30, clamped to 50", {}, false, true, true, 50},
        {"diagonal input (1, 1)", {1, 1}, false, false, true, 100},
        {"walking forward", {0, 1}, false, false, true, 75},
        {"running on the ground", {0, 1}, true, false, true, 65},
        {"falling", {0, 1}, false, false, false, 100},
    };
    // Every field is written in every case, so no state leaks from one to the next. The size
    // itself does carry over: the diagonal case, for example, has to grow from the 50 left by the
    // crouched one to 100.
    for (const Case& c : cases) {
        player->move = c.move;
        player->running = c.running;
        player->crouching = c.crouching;
        body->grounded = c.grounded;
        // Only the airborne case moves, at 3 units per second downward, so that it reads as a fall
        // and not just as missing ground.
        body->velocity = {0, c.grounded ? 0.0f : -3.0f, 0};
        frames(240);
        const Vector2 size = crosshair->mainRectTransform->sizeDelta();
        EXPECT_NEAR(size.x, c.size, 0.05f) << c.state;
        EXPECT_NEAR(size.y, c.size, 0.05f) << c.state;
    }
}

TEST_F(HudTest, AimingHidesTheCrosshairAndDotHolsteredShowsOnlyTheDotReloadingFadesTheLines) {
    struct Case {
        const char* state;
        bool aiming, holstered, reloading;
        float lines, dot, scale;
    };
    // Aiming takes lines, dot and scale to 0. Holstering does the same but keeps the dot, and
    // reloading only dims the lines to 0.6 without shrinking them.
    const Case cases[] = {
        {"ready", false, false, false, 1, 1, 1},
        {"aiming", true, false, false, 0, 0, 0},
        {"holstered", false, true, false, 0, 1, 0},
        {"reloading", false, false, true, 0.6f, 1, 1},
    };
    // The 240 frames let the fades finish, for instance the dot's way back from 0 after aiming to
    // 1 when holstered.
    for (const Case& c : cases) {
        player->aiming = c.aiming;
        player->holstered = c.holstered;
        player->reloading = c.reloading;
        frames(240);
        EXPECT_NEAR(crosshair->crosshairCanvasGroup->alpha(), c.lines, 1e-3f) << c.state;
        EXPECT_NEAR(crosshair->dotCanvasGroup->alpha(), c.dot, 1e-3f) << c.state;
        EXPECT_NEAR(crosshair->crosshairLocalScale, c.scale, 1e-3f) << c.state;
    }
}

TEST_F(HudTest, CountersTurnRedAsTheyEmpty) {
    // The inventory hands out its weapon as a base type, while FillAmmunition and the sprite
    // fields are reached through game::Weapon.
    auto* rifle = dynamic_cast<game::Weapon*>(player->weapon());
    ASSERT_TRUE(rifle);
    // A negative amount takes rounds away, here 20 from a full magazine of 30.
    rifle->FillAmmunition(-20); // 10 of 30 left
    frames(1);
    const Text& ammo = *world->findPath("/Hud/Ammo")->getComponent<Text>();
    EXPECT_EQ(ammo.text(), "10");
    const Color tenOfThirty = ammo.color();
    EXPECT_NEAR(tenOfThirty.r, 1.0f, 1e-4f);
    // A third of the rounds gives 0.5 in green and blue, not 0.33, so the tint is not simply the
    // fraction left. Red stays at 1 because the colour runs between white and red.
    EXPECT_NEAR(tenOfThirty.g, 0.5f, 1e-4f);
    EXPECT_NEAR(tenOfThirty.b, 0.5f, 1e-4f);
    EXPECT_NEAR(tenOfThirty.a, 1.0f, 1e-4f);
    // A reference to the live component, so the checks after the next frame see the new text and
    // colour without another lookup.
    const Text& grenades = *world->findPath("/Hud/Grenades")->getComponent<Text>();
    EXPECT_EQ(grenades.color(), Color::white()) << "2 of 2";
    player->grenades = 0;
    frames(1);
    EXPECT_EQ(grenades.text(), "0");
    EXPECT_EQ(grenades.color(), (Color{1, 0, 0, 1})) << "0 of 2";
}

// The weapon's picture: the body, and one picture per fitted attachment; the scope's only while an
// optic other than the default sights is fitted, the default sights' only while there are some.
TEST_F(HudTest, TheWeaponPictureShowsTheBodyAndTheFittedAttachmentsOnly) {
    auto* rifle = dynamic_cast<game::Weapon*>(player->weapon());
    ASSERT_TRUE(rifle);
    rifle->spriteBody = "textures/weapons/Rifle.png";
    SceneObject& weaponObject = rifle->sceneObject();
    auto* manager = weaponObject.getComponent<game::WeaponAttachmentManager>();
    weaponObject.findChild("Magazine")->getComponent<game::Magazine>()->sprite = "textures/weapons/MagazineSteel.png";
    weaponObject.findChild("Muzzle")->getComponent<game::Muzzle>()->sprite = ""; // a muzzle without a picture
    auto* optic = weaponObject.findChild("Scope")->getComponent<game::Scope>();
    optic->sprite = "textures/weapons/RedDot.png";
    // Being a child of the weapon does not fit these sights: they count only in the cases that
    // assign them to scopeDefaultBehaviour.
    auto& iron = weaponObject.createChild("Iron Sights").addComponent<game::Scope>();
    iron.sprite = "textures/weapons/IronSights.png";

    SceneObject& element = world->findPath("/Hud")->createChild("Weapon");
    Image& own = element.addComponent<Image>();
    // This order is shared by the assignments below and by the `shown` columns, so all three have
    // to change together.
    const char* names[] = {"Body", "Scope Default", "Scope", "Muzzle", "Laser", "Grip", "Magazine"};
    std::vector<Image*> images;
    for (const char* name : names) images.push_back(&element.createChild(name).addComponent<Image>());
    auto& picture = element.addComponent<game::ImageWeapon>();
    // The alpha of 0.8 sets this colour apart from plain white, so the last two checks can tell
    // which images received it.
    picture.imageColor = Color{1, 1, 1, 0.8f};
    picture.imageWeaponBody = images[0];
    picture.imageWeaponScopeDefault = images[1];
    picture.imageWeaponScope = images[2];
    picture.imageWeaponMuzzle = images[3];
    picture.imageWeaponLaser = images[4];
    picture.imageWeaponGrip = images[5];
    picture.imageWeaponMagazine = images[6];

    // Shown (true) or hidden (false): body, default sights, scope, muzzle, laser, grip, magazine.
    // The manager chooses its attachments again for each case (scope index -1: none of its optics).
    struct Case {
        const char* what;
        game::ScopeBehaviour* scopeDefault;
        int scopeIndex;
        bool shown[7];
    };
    // The body and magazine show in every case, and the muzzle, laser and grip in none. Only the
    // two scope columns vary, covering each combination of optic and default sights.
    const Case cases[] = {
        {"an optic, no default sights", nullptr, 0, {true, false, true, false, false, false, true}},
        {"an optic over the default sights", &iron, 0, {true, true, true, false, false, false, true}},
        {"only the default sights", &iron, -1, {true, true, false, false, false, false, true}},
        {"no scope at all", nullptr, -1, {true, false, false, false, false, false, true}},
    };
    // With the random choice off, the manager uses the index each case gives it.
    manager->scopeIndexRandom = false;
    for (const Case& c : cases) {
        manager->scopeDefaultBehaviour = c.scopeDefault;
        manager->scopeIndex = c.scopeIndex;
        // Called by hand to make the manager choose again from the fields just changed. The frame
        // that follows lets the picture pick up the result.
        manager->awake();
        // Index 0 must give the optic even when default sights exist. Index -1 falls back to the
        // default sights, which may be null.
        ASSERT_EQ(manager->GetEquippedScope().get(), c.scopeIndex == 0 ? optic : c.scopeDefault) << c.what;
        frames(1);
        for (std::size_t i = 0; i < images.size(); ++i)
            EXPECT_EQ(images[i]->enabled(), c.shown[i]) << c.what << ": " << names[i];
    }
    EXPECT_EQ(images[0]->sprite(), "textures/weapons/Rifle.png");
    EXPECT_EQ(images[6]->sprite(), "textures/weapons/MagazineSteel.png");
    // The last case has neither optic nor default sights, so the default sights' picture must have
    // lost the sprite it showed in the case before.
    EXPECT_EQ(images[1]->sprite(), "");
    EXPECT_EQ(own.color(), (Color{1, 1, 1, 0.8f})) << "the images on the element's own object take its colour";
    EXPECT_EQ(images[0]->color(), Color::white()) << "the pictures keep their own";
}

// The quality menu's buttons: each sets its quality level, and post-processing (both volumes,
// looked up by name) is off on the two lowest and on from "Medium" up. The menu shows while the
// cursor is free, with the blur behind it, and goes when it is locked.
TEST_F(HudTest, QualityButtonsSetTheLevelAndPostProcessingOffOnTheTwoLowest) {
    // Both volumes exist before the menu is added, so its lookup by name can find them. Their
    // names must match what the menu searches for.
    SceneObject& volumeObject = world->createObject("Post Processing Volume");
    auto& volume = volumeObject.addComponent<PostProcessVolume>();
    auto& scopeVolume = world->createObject("Post Processing Volume Scope").addComponent<PostProcessVolume>();
    SceneObject& menuObject = world->findPath("/Hud")->createChild("Quality");
    SceneObject& panel = menuObject.createChild("Panel");
    auto& group = panel.addComponent<CanvasGroup>();
    auto& menu = menuObject.addComponent<game::MenuQualitySettings>();
    menu.animatedCanvas = &panel;
    frames(2);
    EXPECT_EQ(group.alpha(), 0.0f) << "hidden before the first frame";
    EXPECT_FALSE(menu.menuIsEnabled);
    // The blur belongs to the main volume, not to the scope's.
    ASSERT_EQ(menu.depthOfField(), &volume.depthOfField);

    using Set = void (game::MenuQualitySettings::*)();
    struct Case {
        const char* button;
        Set set;
        int level;
        bool postProcessing;
    };
    // The order is deliberately not by level: from "Very Low" to "Very High" each button has to
    // flip post-processing from the state the previous one left, so a button that did nothing
    // would be caught.
    const Case cases[] = {
        {"Ultra", &game::MenuQualitySettings::SetQualityUltra, 5, true},
        {"Very Low", &game::MenuQualitySettings::SetQualityVeryLow, 0, false},
        {"Medium", &game::MenuQualitySettings::SetQualityMedium, 2, true},
        {"Low", &game::MenuQualitySettings::SetQualityLow, 1, false},
        {"Very High", &game::MenuQualitySettings::SetQualityVeryHigh, 4, true},
        {"High", &game::MenuQualitySettings::SetQualityHigh, 3, true},
    };
    // No frame runs between the call and the checks, so the level and both volumes have to change
    // at once.
    for (const Case& c : cases) {
        (menu.*c.set)();
        EXPECT_EQ(QualitySettings::qualityLevel(), c.level) << c.button;
        EXPECT_EQ(volume.enabled(), c.postProcessing) << c.button;
        EXPECT_EQ(scopeVolume.enabled(), c.postProcessing) << c.button;
    }
    // The last button was "High", so post-processing is on here and the blur can be checked on an
    // enabled volume.
    player->cursorLocked = false;
    frames(1);
    EXPECT_TRUE(menu.menuIsEnabled);
    EXPECT_TRUE(volume.depthOfField.enabled) << "the blur behind the menu";
    player->cursorLocked = true;
    frames(1);
    EXPECT_FALSE(menu.menuIsEnabled);
    EXPECT_FALSE(volume.depthOfField.enabled);
}

} // namespace
