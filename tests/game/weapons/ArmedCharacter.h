/*
 * Builds an armed player for the weapon tests without any authored scene. armedPlayer returns a
 * function that fills a scene with a player, a world camera and an inventory, and calls
 * buildWeapon once for each setup to hang a weapon below that inventory. The character finds the
 * equipped weapon through the inventory, passes ammunition and slide events on to it, and writes
 * down which actions have ended. Object references are plain links between objects in the scene,
 * so they have to be set before the character wakes.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorControllerReader.h"
#include "engine/audio/AudioClip.h"
#include "engine/data/LoadContext.h"
#include "engine/render/Camera.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "game/shooter/InventoryBehaviour.h"
#include "game/shooter/WeaponBehaviour.h"
#include "game/weapons/Inventory.h"
#include "game/weapons/Magazine.h"
#include "game/weapons/Muzzle.h"
#include "game/weapons/Scope.h"
#include "game/weapons/Weapon.h"
#include "game/weapons/WeaponAttachmentManager.h"
#include "tests/game/shooter/TestCharacter.h"

namespace weapons_test {

// The test character with what a weapon needs of it: a world camera and an inventory, the event
// relays passed to the equipped weapon, and the action ends recorded in order.
class ArmedCharacter : public shooter_test::TestCharacter {
public:
    engine::Ref<engine::Camera> cameraWorld;
    engine::Ref<game::InventoryBehaviour> inventory;
    // Holds one word for each finished reload, bolt or holster, so a test can check both the order
    // and the number of them. The ends of a melee, grenade throw or inspection are not recorded,
    // as their callbacks keep the empty base version.
    std::vector<std::string> ends;
    // Empty unless a test fills it, in which case GetAudioClipsMelee hands out those clips.
    std::vector<std::shared_ptr<const engine::AudioClip>> melee;

    void awake() override {
        // The inventory is initialised from here, with index 0, so it must already be assigned
        // when the character wakes; a character without one skips the step.
        if (inventory) inventory->Init(0);
    }
    engine::Ref<engine::Camera> GetCameraWorld() const override { return cameraWorld; }
    engine::Ref<game::InventoryBehaviour> GetInventory() const override { return inventory; }
    const std::vector<std::shared_ptr<const engine::AudioClip>>& GetAudioClipsMelee() const override { return melee; }
    // Asked afresh on each call rather than stored, so a relay reaches whichever weapon is
    // equipped at that moment. The result is null without an inventory or without an equipped
    // weapon, and the relays then do nothing.
    game::WeaponBehaviour* weapon() const { return inventory ? inventory->GetEquipped().get() : nullptr; }
    void FillAmmunition(int amount) override {
        if (auto* w = weapon()) w->FillAmmunition(amount);
    }
    void SetSlideBack(int back) override {
        if (auto* w = weapon()) w->SetSlideBack(back);
    }
    void AnimationEndedReload() override { ends.push_back("reload"); }
    void AnimationEndedBolt() override { ends.push_back("bolt"); }
    void AnimationEndedHolster() override { ends.push_back("holster"); }
};

// A weapon's own controller as the weapons are authored: "Fire", the reloads and the bolt, and the
// bools the weapon and the character write.
inline const char* const kWeaponController = R"(
parameters:
  - { name: Reloading, type: bool }
  - { name: Slide Back, type: bool }
layers:
  - name: Base Layer
    states:
      - { name: Idle, loop: true }
      - { name: Fire, length: 0.1, transitions: [{ to: Idle, exitTime: 1 }] }
      - { name: Reload, length: 2.0, transitions: [{ to: Idle, exitTime: 1 }] }
      - { name: Reload Empty, length: 2.5, transitions: [{ to: Idle, exitTime: 1 }] }
      - { name: Reload Open, length: 0.5, transitions: [{ to: Idle, exitTime: 1 }] }
      - { name: Bolt Action, length: 0.6, transitions: [{ to: Idle, exitTime: 1 }] }
)";

inline std::shared_ptr<const engine::AnimatorController> controllerFromText(const std::string& yaml) {
    std::vector<engine::LoadError> errors;
    auto c = engine::AnimatorControllerReader::fromText(yaml, "test.yaml", &errors);
    // A mistake in the controller text shows up as a test failure with the reader's own message.
    // The failure does not stop the test, and whatever the reader returned is still passed on.
    for (const auto& e : errors) ADD_FAILURE() << e.text();
    return c;
}

// What may differ between test weapons; the defaults describe an automatic rifle with 30 rounds, a
// muzzle and a scope. buildWeapon copies the values into the components.
struct WeaponSetup {
    std::string name = "Rifle";
    int capacity = 30;
    bool automatic = true;
    bool cycledReload = false;
    bool withMuzzle = true;
    bool withScope = true;
};

// A weapon under `inventory`: its own animator, attachment manager, one magazine, one muzzle and
// (optionally) a scope, all chosen by index.
inline game::Weapon& buildWeapon(engine::SceneObject& inventory, const WeaponSetup& setup) {
    engine::SceneObject& object = inventory.createChild(setup.name);
    object.addComponent<engine::Animator>().setRuntimeAnimatorController(controllerFromText(kWeaponController));
    auto& weapon = object.addComponent<game::Weapon>();
    weapon.automatic = setup.automatic;
    weapon.cycledReload = setup.cycledReload;
    weapon.audioClipReload = engine::AudioClip::silent("Reload", 0.1f);
    weapon.audioClipReloadEmpty = engine::AudioClip::silent("ReloadEmpty", 0.1f);
    auto& manager = object.addComponent<game::WeaponAttachmentManager>();
    // With the random choice switched off, the manager goes by its indices and each run equips the
    // same parts.
    manager.muzzleIndexRandom = manager.magazineIndexRandom = false;
    manager.laserIndexRandom = manager.gripIndexRandom = false;
    auto& magazine = object.createChild("Magazine").addComponent<game::Magazine>();
    magazine.ammunitionTotal = setup.capacity;
    // The array refers to the component just made on the child object; the scene keeps owning it.
    manager.magazineArray = {&magazine};
    // Without a muzzle the array stays empty, which lets a test see how a weapon behaves when
    // there is none to equip.
    if (setup.withMuzzle) {
        auto& muzzle = object.createChild("Muzzle").addComponent<game::Muzzle>();
        muzzle.audioClipFire = engine::AudioClip::silent("Fire", 0.1f);
        // The muzzle serves as its own socket, so no further child object is needed.
        muzzle.socket = &muzzle.transform();
        manager.muzzleArray = {&muzzle};
    }
    if (setup.withScope) {
        auto& scope = object.createChild("Scope").addComponent<game::Scope>();
        scope.fieldOfViewMultiplierAim = 0.8f;
        // Differs from the 0.8 above, so a test can tell which of the two multipliers was applied.
        scope.fieldOfViewMultiplierAimWeapon = 0.6f;
        manager.scopeArray = {&scope};
        // Set only together with the scope, so that the index never points into an array left
        // empty here.
        manager.scopeIndex = 0;
    }
    return weapon;
}

// A player with a world camera and an inventory of the given weapons, in hierarchy order.
inline std::function<void(engine::Scene&)> armedPlayer(std::vector<WeaponSetup> setups) {
    // The setups are captured by copy, so the returned function may run after the caller's list is
    // gone, and may run more than once.
    return [setups](engine::Scene& scene) {
        engine::SceneObject& player = scene.createRoot("Player");
        auto& camera = player.createChild("World Camera").addComponent<engine::Camera>();
        engine::SceneObject& inventoryObject = player.createChild("Inventory");
        auto& inventory = inventoryObject.addComponent<game::Inventory>();
        // Weapons become children in the order of the list, so the first setup is the first weapon
        // below the inventory.
        for (const WeaponSetup& setup : setups) buildWeapon(inventoryObject, setup);
        auto& character = player.addComponent<ArmedCharacter>();
        character.cameraWorld = &camera;
        // The links are filled in after the component has been added, so this relies on awake
        // running only once the builder has finished; earlier, the character would find no
        // inventory to initialise.
        character.inventory = &inventory;
    };
}

} // namespace weapons_test
