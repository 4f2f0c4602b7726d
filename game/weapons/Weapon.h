#pragma once

#include <memory>
#include <string>

#include "engine/core/Ref.h"
#include "game/shooter/WeaponBehaviour.h"

namespace engine {
class Transform;
class ObjectTemplate;
template <class T>
class TypeBuilder;
} // namespace engine

namespace game {

class CharacterBehaviour;
class GripBehaviour;
class LaserBehaviour;
class MagazineBehaviour;
class MuzzleBehaviour;
class ScopeBehaviour;

// A weapon under the character's inventory: it keeps its ammunition, drives its own animation
// controller and answers the values that depend on it and its attachments. It deals no damage; the
// character's hit ray does.
class Weapon : public WeaponBehaviour {
public:
    using Clip = std::shared_ptr<const engine::AudioClip>;

    float multiplierMovementSpeed = 1.0f;
    bool automatic = false;       // full-automatic fire while held
    bool boltAction = false;      // a bolt cycle follows each shot
    int roundsPerMinutes = 200;   // rate of fire
    bool cycledReload = false;    // reloads by opening, inserting and closing ("Reload Open")
    bool canReloadWhenFull = true;
    bool automaticReloadOnEmpty = false;
    float automaticReloadOnEmptyDelay = 0.25f; // seconds
    bool canReloadAimed = true;
    std::shared_ptr<const engine::AnimatorController> controller; // the arms' controller for this weapon
    std::string spriteBody;
    Clip audioClipHolster, audioClipUnholster, audioClipReload, audioClipReloadEmpty, audioClipReloadOpen,
        audioClipReloadInsert, audioClipReloadClose, audioClipFireEmpty, audioClipBoltAction;

    // Authored for the designers' reference; nothing reads them.
    std::string weaponName;
    int shotCount = 1;
    float spread = 0.25f;
    float projectileImpulse = 400.0f;
    engine::Ref<engine::Transform> socketEjection;
    std::shared_ptr<const engine::ObjectTemplate> templateCasing, templateProjectile;

    static void describe(engine::TypeBuilder<Weapon>& t);

    // On creation: its own controller, attachment manager, the player character and its world camera.
    void awake() override;
    // Once before the first frame: the equipped attachments; a weapon starts with a full magazine.
    void start() override;

    const std::string& GetSpriteBody() const override { return spriteBody; }
    float GetMultiplierMovementSpeed() const override { return multiplierMovementSpeed; }
    Clip GetAudioClipHolster() const override { return audioClipHolster; }
    Clip GetAudioClipUnholster() const override { return audioClipUnholster; }
    Clip GetAudioClipReload() const override { return audioClipReload; }
    Clip GetAudioClipReloadEmpty() const override { return audioClipReloadEmpty; }
    Clip GetAudioClipReloadOpen() const override { return audioClipReloadOpen; }
    Clip GetAudioClipReloadInsert() const override { return audioClipReloadInsert; }
    Clip GetAudioClipReloadClose() const override { return audioClipReloadClose; }
    Clip GetAudioClipFireEmpty() const override { return audioClipFireEmpty; }
    Clip GetAudioClipBoltAction() const override { return audioClipBoltAction; }
    // The muzzle's fire sound.
    Clip GetAudioClipFire() const override;

    int GetAmmunitionCurrent() const override { return ammunitionCurrent; }
    // The magazine's capacity (0 without a magazine).
    int GetAmmunitionTotal() const override;
    bool HasCycledReload() const override { return cycledReload; }
    engine::Ref<engine::Animator> GetAnimator() const override { return animator; }
    bool CanReloadAimed() const override { return canReloadAimed; }
    bool IsAutomatic() const override { return automatic; }
    bool HasAmmunition() const override { return ammunitionCurrent > 0; }
    bool IsFull() const override { return ammunitionCurrent == GetAmmunitionTotal(); }
    bool IsBoltAction() const override { return boltAction; }
    bool GetAutomaticallyReloadOnEmpty() const override { return automaticReloadOnEmpty; }
    float GetAutomaticallyReloadOnEmptyDelay() const override { return automaticReloadOnEmptyDelay; }
    bool CanReloadWhenFull() const override { return canReloadWhenFull; }
    float GetRateOfFire() const override { return static_cast<float>(roundsPerMinutes); }
    // The scope's; without one, "Weapon has no scope equipped!" and 1.
    float GetFieldOfViewMultiplierAim() const override;
    float GetFieldOfViewMultiplierAimWeapon() const override;
    std::shared_ptr<const engine::AnimatorController> GetAnimatorController() const override { return controller; }
    engine::Ref<WeaponAttachmentManagerBehaviour> GetAttachmentManager() const override { return attachmentManager; }

    // Plays "Fire" on the weapon's own controller and uses one round; the last one (and any shot from
    // an empty magazine) sets "Slide Back". Nothing without a muzzle or world camera. The spread
    // multiplier has no effect here.
    void Fire(float spreadMultiplier) override;
    // Sets "Reloading" on the weapon's controller, plays the reload sound and the reload state. The
    // magazine is filled later by the reload animation's event.
    void Reload() override;
    // 0 fills the magazine; any other amount is added, clamped to 0..capacity.
    void FillAmmunition(int amount) override;
    void SetSlideBack(int back) override;
    void EjectCasing() override {}

    // Whether the weapon's own controller has "Slide Back" set (the bolt or slide locked open).
    bool IsSlideBack() const;

private:
    engine::Ref<engine::Animator> animator;
    engine::Ref<WeaponAttachmentManagerBehaviour> attachmentManager;
    int ammunitionCurrent = 0;
    engine::Ref<ScopeBehaviour> scopeBehaviour;
    engine::Ref<MagazineBehaviour> magazineBehaviour;
    engine::Ref<MuzzleBehaviour> muzzleBehaviour;
    engine::Ref<LaserBehaviour> laserBehaviour;
    engine::Ref<GripBehaviour> gripBehaviour;
    engine::Ref<CharacterBehaviour> characterBehaviour;
    engine::Ref<engine::Transform> playerCamera;
};

} // namespace game
