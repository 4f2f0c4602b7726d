#include "support/GameFixture.h"

#include <string>
#include <vector>

#include "engine/data/Reflection.h"
#include "engine/data/ObjectTemplate.h"
#include "engine/data/SceneLoader.h"
#include "engine/scene/World.h"
#include "game/shooter/Bootstraper.h"
#include "tests/game/weapons/ArmedCharacter.h"

using weapons_test::ArmedCharacter;
using weapons_test::WeaponSetup;

namespace {

class WeaponTest : public testing_support::GameFixture {
protected:
    void SetUp() override {
        root = RIDGELINE_SOURCE_DIR "/assets";
        GameFixture::SetUp();
        game::Bootstraper::Initialize();
    }
    // A player carrying `setups`, live and past its first frame.
    void arm(std::vector<WeaponSetup> setups) {
        loadBuiltScene("Range", weapons_test::armedPlayer(std::move(setups)));
        frames(1);
        character = world->find("Player")->getComponent<ArmedCharacter>();
        ASSERT_NE(character, nullptr);
    }
    game::Weapon& weapon() { return *static_cast<game::Weapon*>(character->weapon()); }
    engine::Animator& own() { return *weapon().GetAnimator(); }
    // The state the weapon's own controller plays once the request has been taken.
    std::string ownState() {
        frames(1);
        return own().getCurrentStateName(0);
    }

    ArmedCharacter* character = nullptr;
};

TEST_F(WeaponTest, AMagazineOfThirtyEmptiesWithSlideBackOnTheLastShotAndStaysEmpty) {
    arm({WeaponSetup{}});
    EXPECT_EQ(weapon().GetAmmunitionCurrent(), 30) << "a weapon starts full";
    EXPECT_TRUE(weapon().IsFull());
    for (int shot = 1; shot <= 30; ++shot) {
        weapon().Fire(1.0f);
        EXPECT_EQ(weapon().GetAmmunitionCurrent(), 30 - shot);
        EXPECT_EQ(own().getBool("Slide Back"), shot == 30) << "shot " << shot;
    }
    EXPECT_FALSE(weapon().HasAmmunition());
    EXPECT_EQ(ownState(), "Fire");

    own().setBool("Slide Back", false);
    weapon().Fire(1.0f);
    EXPECT_EQ(weapon().GetAmmunitionCurrent(), 0);
    EXPECT_TRUE(own().getBool("Slide Back")) << "an empty shot sets it again";
}

TEST_F(WeaponTest, FillAmmunitionFillsOnZeroAndOtherwiseAddsWithinTheMagazine) {
    arm({WeaponSetup{}});
    struct Case {
        int before, amount, after;
    };
    for (const Case c : {Case{5, 0, 30}, Case{28, 5, 30}, Case{3, -5, 0}, Case{10, 3, 13}, Case{0, 30, 30}}) {
        SCOPED_TRACE("at " + std::to_string(c.before) + " fill " + std::to_string(c.amount));
        weapon().FillAmmunition(0);
        for (int i = 30; i > c.before; --i) weapon().Fire(1.0f);
        ASSERT_EQ(weapon().GetAmmunitionCurrent(), c.before);
        weapon().FillAmmunition(c.amount);
        EXPECT_EQ(weapon().GetAmmunitionCurrent(), c.after);
    }
}

TEST_F(WeaponTest, ReloadPlaysTheStateAndTheSoundForWhatIsLeft) {
    struct Case {
        bool cycled;
        bool empty;
        const char* state;
        const char* sound;
    };
    for (const Case c : {Case{false, false, "Reload", "Audio Source -> Reload"},
                         Case{false, true, "Reload Empty", "Audio Source -> ReloadEmpty"},
                         Case{true, false, "Reload Open", "Audio Source -> Reload"},
                         Case{true, true, "Reload Open", "Audio Source -> ReloadEmpty"}}) {
        SCOPED_TRACE(c.state + std::string(c.empty ? " (empty)" : ""));
        WeaponSetup setup;
        setup.cycledReload = c.cycled;
        arm({setup});
        if (c.empty)
            for (int i = 0; i < 30; ++i) weapon().Fire(1.0f);
        weapon().Reload();
        EXPECT_TRUE(own().getBool("Reloading"));
        EXPECT_EQ(ownState(), c.state);
        EXPECT_NE(world->find(c.sound), nullptr) << "the temporary sound object stays (no cleanup)";
        EXPECT_EQ(weapon().GetAmmunitionCurrent(), c.empty ? 0 : 30) << "the animation's event fills, not Reload";
    }
}

TEST_F(WeaponTest, WithoutAMuzzleOrAWorldCameraNothingIsFired) {
    WeaponSetup bare;
    bare.withMuzzle = false;
    arm({bare});
    weapon().Fire(1.0f);
    EXPECT_EQ(weapon().GetAmmunitionCurrent(), 30);
    EXPECT_EQ(ownState(), "Idle");

    // A character without a world camera: the weapon created under it has none either.
    world->registerScene("Blind", [](engine::Scene& scene) {
        weapons_test::armedPlayer({WeaponSetup{}})(scene);
        scene.find("Player")->getComponent<ArmedCharacter>()->cameraWorld = {};
    });
    world->loadScene("Blind");
    frames(2);
    character = world->find("Player")->getComponent<ArmedCharacter>();
    weapon().Fire(1.0f);
    EXPECT_EQ(weapon().GetAmmunitionCurrent(), 30);
}

TEST_F(WeaponTest, FieldOfViewMultipliersComeFromTheScopeOrAreOneWithAnError) {
    arm({WeaponSetup{}});
    EXPECT_FLOAT_EQ(weapon().GetFieldOfViewMultiplierAim(), 0.8f);
    EXPECT_FLOAT_EQ(weapon().GetFieldOfViewMultiplierAimWeapon(), 0.6f);
    EXPECT_EQ(capture->count("Weapon has no scope equipped!"), 0);

    WeaponSetup noScope;
    noScope.withScope = false;
    arm({noScope});
    EXPECT_FLOAT_EQ(weapon().GetFieldOfViewMultiplierAim(), 1.0f);
    EXPECT_FLOAT_EQ(weapon().GetFieldOfViewMultiplierAimWeapon(), 1.0f);
    EXPECT_EQ(capture->count("Weapon has no scope equipped!"), 2) << "each time it is asked";
}

TEST_F(WeaponTest, InventoryOfThreeWrapsFromTheLastAndTheFirstAndKeepsEachWeaponsCount) {
    WeaponSetup a, b, c;
    a.name = "A";
    b.name = "B";
    c.name = "C";
    arm({a, b, c});
    game::Inventory& inventory = *static_cast<game::Inventory*>(character->inventory.get());
    EXPECT_EQ(inventory.GetEquippedIndex(), 0);
    EXPECT_EQ(inventory.GetLastIndex(), 2) << "from the first to the last";
    EXPECT_EQ(inventory.GetNextIndex(), 1);
    EXPECT_TRUE(world->findPath("/Player/Inventory/A")->activeSelf());
    EXPECT_FALSE(world->findPath("/Player/Inventory/B")->activeSelf());
    EXPECT_FALSE(world->findPath("/Player/Inventory/C")->activeSelf());
    weapon().Fire(1.0f);

    const engine::Ref<game::WeaponBehaviour> third = inventory.Equip(2);
    EXPECT_EQ(third->sceneObject().name(), "C");
    EXPECT_EQ(inventory.GetNextIndex(), 0) << "from the last to the first";
    EXPECT_EQ(inventory.GetLastIndex(), 1);
    EXPECT_FALSE(world->findPath("/Player/Inventory/A")->activeSelf());
    EXPECT_TRUE(world->findPath("/Player/Inventory/C")->activeSelf());

    EXPECT_EQ(inventory.Equip(2), third) << "the equipped one again changes nothing";
    EXPECT_EQ(inventory.Equip(3), third) << "past the last changes nothing";
    EXPECT_EQ(inventory.Equip(-1), third) << "below the first changes nothing";
    EXPECT_EQ(inventory.GetEquippedIndex(), 2);

    inventory.Equip(0);
    EXPECT_EQ(weapon().GetAmmunitionCurrent(), 29) << "a hidden weapon keeps its count";
}

} // namespace

namespace {

// The shipped weapons, as the arms carry them.
class ShippedWeaponTest : public WeaponTest {
protected:
    void carry(const char* templatePath) {
        const auto weaponTemplate = assets->load<engine::ObjectTemplate>(templatePath);
        ASSERT_TRUE(weaponTemplate);
        loadBuiltScene("Range", [weaponTemplate](engine::Scene& scene) {
            engine::SceneObject& player = scene.createRoot("Player");
            auto& camera = player.createChild("World Camera").addComponent<engine::Camera>();
            engine::SceneObject& inventoryObject = player.createChild("Inventory");
            auto& inventory = inventoryObject.addComponent<game::Inventory>();
            engine::instantiate(*weaponTemplate, &inventoryObject.transform());
            auto& character = player.addComponent<ArmedCharacter>();
            character.cameraWorld = &camera;
            character.inventory = &inventory;
        });
        frames(1);
        character = world->find("Player")->getComponent<ArmedCharacter>();
    }
};

TEST_F(ShippedWeaponTest, TheRifleIsAutomaticWithThirtyRoundsAndThePistolSemiAutomatic) {
    carry("templates/weapons/Rifle.yaml");
    EXPECT_TRUE(weapon().IsAutomatic());
    EXPECT_FLOAT_EQ(weapon().GetRateOfFire(), 600.0f);
    EXPECT_EQ(weapon().GetAmmunitionCurrent(), 30);
    auto* manager = static_cast<game::WeaponAttachmentManager*>(weapon().GetAttachmentManager().get());
    ASSERT_NE(manager, nullptr);
    EXPECT_TRUE(manager->GetEquippedScope()) << "an optic or the iron sights";
    EXPECT_TRUE(manager->GetEquippedMuzzle());
    EXPECT_TRUE(weapon().GetAudioClipFire());
    EXPECT_EQ(capture->count("Weapon has no scope equipped!"), 0);

    carry("templates/weapons/Pistol.yaml");
    EXPECT_FALSE(weapon().IsAutomatic());
    EXPECT_TRUE(weapon().GetAmmunitionCurrent() == 12 || weapon().GetAmmunitionCurrent() == 17);
    EXPECT_TRUE(weapon().GetAttachmentManager()->GetEquippedMuzzle());
}

} // namespace
