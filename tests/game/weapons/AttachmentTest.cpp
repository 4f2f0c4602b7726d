/*
 * Tests the parts that can be fitted to a weapon: how one is chosen from an array, and how scope,
 * muzzle light and laser behave once fitted. Selection is checked both through the shared helper
 * and through the attachment manager, whose awake makes the choice from its arrays, indices and
 * random flags. Tests that need everything wired before waking build a scene through
 * loadBuiltScene and look the objects up afterwards; the others add components to the running
 * world. A final case covers which recoil data belongs to which motion.
 */
#include "support/GameFixture.h"

#include <string>
#include <vector>

#include "engine/data/ObjectTemplate.h"
#include "engine/data/Reflection.h"
#include "engine/math/Random.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/World.h"
#include "game/feel/RecoilData.h"
#include "game/shooter/Bootstraper.h"
#include "game/weapons/Grip.h"
#include "game/weapons/ItemAnimationData.h"
#include "game/weapons/Laser.h"
#include "game/weapons/UtilitiesWeapons.h"
#include "tests/game/weapons/ArmedCharacter.h"

namespace {

class AttachmentTest : public testing_support::GameFixture {
protected:
    void SetUp() override {
        // Assigned before the base SetUp runs, so that the fixture comes up with the project's own
        // assets directory.
        root = RIDGELINE_SOURCE_DIR "/assets";
        GameFixture::SetUp();
        game::Bootstraper::Initialize();
    }
    // Grips named "0", "1", ... under one parent, all shown.
    std::vector<engine::Ref<game::GripBehaviour>> grips(int n) {
        engine::SceneObject& parent = world->createObject("Grips");
        std::vector<engine::Ref<game::GripBehaviour>> out;
        // The name is the position in the array, which lets the random test below turn an equipped
        // grip back into an index.
        for (int i = 0; i < n; ++i) out.emplace_back(&parent.createChild(std::to_string(i)).addComponent<game::Grip>());
        return out;
    }
    static std::string shown(const std::vector<engine::Ref<game::GripBehaviour>>& array) {
        std::string s;
        // One character per grip in array order, so "010" means that only the middle one is
        // active. It reads the object's own flag, not that of its parent.
        for (const auto& g : array) s += g->sceneObject().activeSelf() ? '1' : '0';
        return s;
    }
};

TEST_F(AttachmentTest, SelectAndSetActiveShowsOnlyTheChosenOneAndMinusOneShowsNone) {
    struct Case {
        int count, index;
        const char* shown;
        int chosen; // -1: none
    };
    // Covers the middle, the first, the explicit "none", an index equal to the count, and an empty
    // array. The grips start out shown, so "000" for index 3 of 3 proves that an index out of
    // range still hides them all.
    for (const Case c : {Case{3, 1, "010", 1}, Case{3, 0, "100", 0}, Case{3, -1, "000", -1}, Case{3, 3, "000", -1},
                         Case{0, 0, "", -1}}) {
        SCOPED_TRACE("index " + std::to_string(c.index) + " of " + std::to_string(c.count));
        const auto array = grips(c.count);
        const engine::Ref<game::GripBehaviour> got = game::UtilitiesWeapons::SelectAndSetActive(array, c.index);
        EXPECT_EQ(shown(array), c.shown);
        if (c.chosen < 0)
            EXPECT_FALSE(got);
        else
            EXPECT_EQ(got, array[static_cast<std::size_t>(c.chosen)]);
    }
}

TEST_F(AttachmentTest, ADrawOfMinusOneEquipsTheDefaultScopeShownOrHiddenAsAuthored) {
    for (const bool show : {true, false}) {
        SCOPED_TRACE(show ? "default shown" : "default hidden");
        loadBuiltScene(show ? "Shown" : "Hidden", [show](engine::Scene& scene) {
            engine::SceneObject& weapon = scene.createRoot("Weapon");
            engine::SceneObject& ironSights = weapon.createChild("Iron Sights");
            auto& iron = ironSights.addComponent<game::Scope>();
            // Starts in the opposite state to the one expected, so the check on the iron sights
            // holds only if the manager sets the flag itself: hidden when it should show them,
            // shown when it should hide them.
            ironSights.setActive(!show);
            auto& scope = weapon.createChild("Scope").addComponent<game::Scope>();
            auto& manager = weapon.addComponent<game::WeaponAttachmentManager>();
            manager.scopeDefaultBehaviour = &iron;
            manager.scopeDefaultShow = show;
            manager.scopeArray = {&scope};
            manager.scopeIndex = -1; // what a random draw from -1 up to 1 gives half the time
        });
        auto* manager = world->find("Weapon")->getComponent<game::WeaponAttachmentManager>();
        EXPECT_EQ(manager->GetEquippedScope(), manager->GetEquippedScopeDefault());
        EXPECT_EQ(world->findPath("/Weapon/Iron Sights")->activeSelf(), show);
        // The scope in the array starts active and must be hidden, because the default was
        // equipped in its place.
        EXPECT_FALSE(world->findPath("/Weapon/Scope")->activeSelf());
    }
}

TEST_F(AttachmentTest, RandomDrawsStayInsideTheirArraysAndAnEmptyArrayGivesNone) {
    // A fixed seed makes the sequence of draws the same in each run.
    engine::Random::seed(7);
    std::vector<int> drawn(3, 0);
    // With three grips, 60 rounds give about 20 draws each, so an even draw practically cannot
    // miss one.
    for (int round = 0; round < 60; ++round) {
        engine::SceneObject& weapon = world->createObject("Weapon");
        // Adding the component to a live object already wakes it, at a time when its arrays are
        // still empty; that is why awake is called by hand further down.
        auto& manager = weapon.addComponent<game::WeaponAttachmentManager>(); // random flags as authored by default
        const auto array = grips(3);
        manager.gripArray = array;
        manager.scopeIndexRandom = true;
        manager.awake(); // the choice again, now that the arrays are filled
        ASSERT_TRUE(manager.GetEquippedGrip());
        ++drawn[static_cast<std::size_t>(std::stoi(manager.GetEquippedGrip()->sceneObject().name()))];
        // The scope draw starts at -1, meaning no scope from the array, and stops before the
        // array's size. With no scopes the range from -1 up to 0 holds only -1.
        EXPECT_EQ(manager.scopeIndex, -1) << "an empty scope array: the draw gives its lowest index";
        EXPECT_FALSE(manager.GetEquippedMuzzle()) << "an empty array: none";
        EXPECT_FALSE(manager.GetEquippedScope()) << "no scope and no default";
    }
    for (int count : drawn) EXPECT_GT(count, 0) << "every grip comes up";
}

TEST_F(AttachmentTest, ScopeLensShowsItsMaterialOnlyWhileAiming) {
    auto lens = std::make_shared<engine::Material>();
    auto hidden = std::make_shared<engine::Material>();
    loadBuiltScene("Scope", [&](engine::Scene& scene) {
        engine::SceneObject& scope = scene.createRoot("Scope");
        auto& renderer = scope.createChild("Mesh").addComponent<engine::MeshRenderer>();
        // Slot 0 gets a material of its own, so the test shows that the scope changes the slot
        // named by materialIndex and not simply the first.
        renderer.setSharedMaterials({std::make_shared<engine::Material>(), lens});
        auto& s = scope.addComponent<game::Scope>();
        s.materialIndex = 1;
        s.materialHidden = hidden;
    });
    // No aim call has been made yet; a frame on its own must be enough to put the hidden material
    // in place.
    frames(1);
    auto* scope = world->find("Scope")->getComponent<game::Scope>();
    auto* renderer = world->find("Mesh")->getComponent<engine::MeshRenderer>();
    EXPECT_EQ(renderer->sharedMaterials()[1], hidden) << "not aiming from the first frame";
    scope->OnAim();
    EXPECT_EQ(renderer->sharedMaterials()[1], lens);
    scope->OnAimStop();
    EXPECT_EQ(renderer->sharedMaterials()[1], hidden);

    // The mesh has two slots, 0 and 1, so 3 names none of them. Slot 1 still holds the hidden
    // material from the last OnAimStop, and the OnAim below must leave it that way.
    scope->materialIndex = 3;
    EXPECT_FALSE(scope->HasMaterialIndex());
    scope->OnAim(); // a slot the mesh lacks: nothing
    EXPECT_EQ(renderer->sharedMaterials()[1], hidden);
}

TEST_F(AttachmentTest, MuzzleFlashLightStartsOffAndGoesOutAfterItsDuration) {
    loadBuiltScene("Muzzle", [](engine::Scene& scene) {
        engine::SceneObject& weapon = scene.createRoot("Weapon");
        auto& muzzle = weapon.addComponent<game::Muzzle>();
        muzzle.socket = &weapon.createChild("Socket").transform();
        // The builder captures nothing, so it reaches the template through the current asset
        // database instead of the fixture's member.
        muzzle.templateFlashLight = engine::AssetDatabase::current()->load<engine::ObjectTemplate>(
            "templates/weapons/MuzzleFlashLight.yaml");
        muzzle.flashLightOffset = {0, 0, 0.1f};
        muzzle.flashLightDuration = 0.05f;
    });
    auto* muzzle = world->find("Weapon")->getComponent<game::Muzzle>();
    engine::Light* light = muzzle->GetFlashLight().get();
    ASSERT_NE(light, nullptr);
    EXPECT_FALSE(light->enabled());
    // Hanging below the socket, the light follows the weapon, and the offset of 0.1 is therefore
    // measured from the socket.
    EXPECT_EQ(light->transform().parent(), muzzle->GetSocket().get());
    EXPECT_FLOAT_EQ(light->transform().localPosition().z, 0.1f);
    muzzle->Effect();
    EXPECT_TRUE(light->enabled());
    frames(6);
    EXPECT_FALSE(light->enabled()) << "out after 0.05 s of game time";
}

TEST_F(AttachmentTest, LaserBeamReachesFiveTimesTheHitDistanceOrItsMaximum) {
    loadBuiltScene("Laser", [](engine::Scene& scene) {
        engine::SceneObject& weapon = scene.createRoot("Weapon");
        engine::SceneObject& pivot = weapon.createChild("Beam Pivot");
        auto& laser = weapon.addComponent<game::Laser>();
        // The beam is a child of the pivot. Its length is set by scaling the pivot, while showing
        // and hiding acts on the beam object itself, so the two are checked on different objects.
        laser.laserTransform = &pivot.createChild("Beam").transform();
        laser.beamMaxDistance = 100.0f;
        engine::SceneObject& wall = scene.createRoot("Wall");
        // The collider keeps its default size; with its centre at 4 and its near face at 3.5, it
        // is half a unit deep on that side. Five times 3.5 is 17.5, well below the maximum of 100,
        // so the limit plays no part here.
        wall.transform().setPosition({0, 0, 4});
        wall.addComponent<engine::BoxCollider>();
    });
    frames(2);
    engine::Transform& pivot = world->find("Beam Pivot")->transform();
    EXPECT_NEAR(pivot.localScale().z, 3.5f * 5.0f, 1e-3f) << "the wall's face is 3.5 away";
    EXPECT_FLOAT_EQ(pivot.localScale().x, 1.2f);

    world->find("Wall")->setActive(false);
    frames(2);
    // With nothing left to hit, the length is the maximum itself and is not multiplied by five.
    EXPECT_FLOAT_EQ(pivot.localScale().z, 100.0f);

    auto* laser = world->find("Weapon")->getComponent<game::Laser>();
    laser->Toggle();
    EXPECT_FALSE(world->findPath("/Weapon/Beam Pivot/Beam")->activeSelf());
    laser->Toggle();
    EXPECT_TRUE(world->findPath("/Weapon/Beam Pivot/Beam")->activeSelf());
    // Hide puts the beam away without a Toggle, and Reapply brings it back because the laser was
    // last toggled on.
    laser->Hide();
    EXPECT_FALSE(world->findPath("/Weapon/Beam Pivot/Beam")->activeSelf());
    laser->Reapply();
    EXPECT_TRUE(world->findPath("/Weapon/Beam Pivot/Beam")->activeSelf());
}

TEST_F(AttachmentTest, ItemRecoilForTheItemMotionCameraRecoilForEveryOther) {
    game::ItemAnimationData data;
    data.weaponRecoilData = std::make_shared<game::RecoilData>();
    data.cameraRecoilData = std::make_shared<game::RecoilData>();
    EXPECT_EQ(data.GetRecoilData(game::MotionType::Item), data.weaponRecoilData);
    EXPECT_EQ(data.GetRecoilData(game::MotionType::Camera), data.cameraRecoilData);
    // The cast makes a motion value outside the two named above, to show that the camera's data is
    // the fallback.
    EXPECT_EQ(data.GetRecoilData(static_cast<game::MotionType>(7)), data.cameraRecoilData);
}

} // namespace
