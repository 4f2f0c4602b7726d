#pragma once

#include <memory>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/data/LayerMask.h"
#include "engine/math/Vector2.h"
#include "engine/time/Routine.h"
#include "game/shooter/CharacterBehaviour.h"

namespace engine {
class Animator;
class ObjectTemplate;
class SceneObject;
struct CallbackContext;
template <class T>
class TypeBuilder;
} // namespace engine

namespace game {

class LowerWeapon;
class MagazineBehaviour;
class MovementBehaviour;
class ScopeBehaviour;
class WeaponAttachmentManagerBehaviour;
class WeaponBehaviour;

// The first-person player: arms holding the equipped weapon, seen by a world camera and by a second
// camera that draws the arms over it. Input actions and the on-screen fire and aim buttons become
// the character's state; fixed gating rules decide which action may start; each action starts by
// playing a named state of the arms' controller and ends when that animation sends its end event.
// It fires the equipped weapon at its rate of fire, deals each shot's damage to the enemy its ray
// hits, throws grenades, equips weapons from the inventory and drives the arms' parameters.
class Character : public CharacterBehaviour {
public:
    using Clip = std::shared_ptr<const engine::AudioClip>;

    engine::Ref<LowerWeapon> lowerWeapon; // optional: the source of IsLowered()
    int weaponIndexEquippedAtStart = 0;
    engine::Ref<InventoryBehaviour> inventory;
    bool grenadesUnlimited = false;
    int grenadeTotal = 10;
    float grenadeSpawnOffset = 1.0f; // ahead of the world camera
    std::shared_ptr<const engine::ObjectTemplate> grenadeTemplate;
    engine::Ref<engine::SceneObject> knife; // hidden when the character starts
    engine::Ref<engine::Camera> cameraWorld;
    engine::Ref<engine::Camera> cameraDepth;
    float dampTimeTurning = 0.4f;
    float dampTimeLocomotion = 0.15f;
    float dampTimeAiming = 0.3f;
    float runningInterpolationSpeed = 12.0f;
    float aimingSpeedMultiplier = 1.0f;
    engine::Ref<engine::Animator> characterAnimator; // the arms
    float fieldOfView = 100.0f;                      // the world camera's, degrees
    float fieldOfViewRunningMultiplier = 1.05f;
    float fieldOfViewWeapon = 55.0f;                 // the arms camera's, degrees
    std::vector<Clip> audioClipsMelee;
    std::vector<Clip> audioClipsGrenadeThrow;
    bool holdToRun = true;
    bool holdToAim = true;
    engine::LayerMask EnemyLayer;
    std::vector<engine::Ref<engine::SceneObject>> Aim; // shown while the on-screen aim mode is on

    static void describe(engine::TypeBuilder<Character>& t);

    // On creation: the cursor counts as locked, the movement found, the inventory equipped.
    void awake() override;
    // Once before the first frame: the grenades, the knife hidden, the arms' layers looked up.
    void start() override;
    // Every frame: aiming and running, held fire, the arms' parameters, both fields of view.
    void update() override;

    int GetShotsFired() const override { return shotsFired; }
    // False without a lowering component.
    bool IsLowered() const override;
    engine::Ref<engine::Camera> GetCameraWorld() const override { return cameraWorld; }
    engine::Ref<engine::Camera> GetCameraDepth() const override { return cameraDepth; }
    engine::Ref<InventoryBehaviour> GetInventory() const override { return inventory; }
    int GetGrenadesCurrent() const override { return grenadeCount; }
    int GetGrenadesTotal() const override { return grenadeTotal; }
    bool IsRunning() const override { return running; }
    bool IsHolstered() const override { return holstered; }
    bool IsCrouching() const override;
    bool IsReloading() const override { return reloading; }
    bool IsThrowingGrenade() const override { return throwingGrenade; }
    bool IsMeleeing() const override { return meleeing; }
    bool IsAiming() const override { return aiming; }
    bool IsCursorLocked() const override { return cursorLocked; }
    bool IsTutorialTextVisible() const override { return tutorialTextVisible; }
    engine::Vector2 GetInputMovement() const override { return axisMovement; }
    engine::Vector2 GetInputLook() const override { return axisLook; }
    const std::vector<Clip>& GetAudioClipsGrenadeThrow() const override { return audioClipsGrenadeThrow; }
    const std::vector<Clip>& GetAudioClipsMelee() const override { return audioClipsMelee; }
    bool IsInspecting() const override { return inspecting; }
    bool IsHoldingButtonFire() const override { return holdingButtonFire; }

    // Animation events, passed on to the equipped weapon.
    void EjectCasing() override;
    void FillAmmunition(int amount) override;
    void SetSlideBack(int back) override;
    // Shows (non-zero) or hides the equipped magazine.
    void SetActiveMagazine(int active) override;
    // The throw's release: a grenade ahead of the world camera.
    void Grenade() override;
    void AnimationEndedBolt() override;
    void AnimationEndedReload() override;
    void AnimationEndedGrenadeThrow() override;
    void AnimationEndedMelee() override;
    void AnimationEndedInspect() override;
    void AnimationEndedHolster() override;

    // Input action callbacks.
    void OnTryFire(const engine::CallbackContext& context);
    void OnTryPlayReload(const engine::CallbackContext& context);
    void OnTryInspect(const engine::CallbackContext& context);
    void OnTryAiming(const engine::CallbackContext& context);
    void OnTryHolster(const engine::CallbackContext& context);
    void OnTryThrowGrenade(const engine::CallbackContext& context);
    void OnTryMelee(const engine::CallbackContext& context);
    void OnTryRun(const engine::CallbackContext& context);
    void OnTryJump(const engine::CallbackContext& context);
    void OnTryInventoryNext(const engine::CallbackContext& context);
    // The number keys: the action "Weapon N" equips the inventory's weapon N (counted from 1), as the
    // scroll does, when it is not the one in hand.
    void OnTrySelectWeapon(const engine::CallbackContext& context);
    void OnLockCursor(const engine::CallbackContext& context);
    void OnMove(const engine::CallbackContext& context);
    void OnLook(const engine::CallbackContext& context);
    void OnUpdateTutorial(const engine::CallbackContext& context);

    // The on-screen fire and aim buttons.
    void StartFring();
    void StopFirirng();
    void StartAim();
    void StopAim();

    // The gating rules.
    bool CanAim() const;
    bool CanRun() const;
    bool CanPlayAnimationFire() const;
    bool CanPlayAnimationReload() const;
    bool CanPlayAnimationGrenadeThrow() const;
    bool CanPlayAnimationMelee() const;
    bool CanPlayAnimationInspect() const;
    bool CanChangeWeapon() const;
    bool CanPlayAnimationHolster() const;

    void RefreshWeaponSetup();
    // The equipped weapon's attachment manager, scope and magazine (steps 3 and 4 of the setup).
    void takeAttachments(const WeaponBehaviour& weapon);
    void UpdateAnimator();
    void Fire();
    void FireEmpty();
    void PlayReloadAnimation();
    void Inspect();
    void PlayGrenadeThrow();
    void PlayMelee();
    void SetHolstered(bool value);
    void UpdateBolt(bool value);
    // Holsters (waiting for the holster to end), draws, and equips the weapon at `index`.
    engine::Routine Equip(int index);
    // Waits the weapon's reload-on-empty delay, then reloads.
    engine::Routine TryReloadAutomatic();

    // Run-time state, public for the scenario runner and the tests.
    bool aiming = false, wasAiming = false, running = false, holstered = false, holstering = false,
         reloading = false, inspecting = false, throwingGrenade = false, meleeing = false, bolting = false;
    float lastShotTime = 0.0f;
    float aimingAlpha = 0.0f, crouchingAlpha = 0.0f, runningAlpha = 0.0f;
    engine::Vector2 axisLook, axisMovement;
    int grenadeCount = 0;
    bool holdingButtonAim = false, holdingButtonRun = false, holdingButtonFire = false, tutorialTextVisible = false,
         cursorLocked = false;
    int shotsFired = 0;
    bool DoFire = false, DoAim = false;
    bool _IsReloading = false; // a reload has been started in the current held-fire episode

private:
    bool movementGrounded() const;
    // The seconds between two shots at the weapon's rate of fire.
    float secondsPerShot() const;
    void dealHitDamage();

    int layerOverlay = -1, layerHolster = -1, layerActions = -1;
    engine::Ref<MovementBehaviour> movementBehaviour;
    engine::Ref<WeaponBehaviour> equippedWeapon;
    engine::Ref<WeaponAttachmentManagerBehaviour> weaponAttachmentManager;
    engine::Ref<ScopeBehaviour> equippedWeaponScope;
    engine::Ref<MagazineBehaviour> equippedWeaponMagazine;
    engine::Ref<engine::Camera> hitCamera; // where the hit ray starts
};

} // namespace game
