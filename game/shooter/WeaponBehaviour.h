#pragma once

#include <memory>
#include <string>

#include "engine/core/Ref.h"
#include "engine/scene/Behaviour.h"

namespace engine {
class Animator;
class AnimatorController;
class AudioClip;
} // namespace engine

namespace game {

class WeaponAttachmentManagerBehaviour;

// A weapon as the character, the inventory, the motions and the heads-up display see it.
//
// The lifecycle hooks come first and are Behaviour's own (on creation, once before the first frame,
// every frame, after all frame updates), empty here. The operations below keep the order of the
// weapon's table of operations.
class WeaponBehaviour : public engine::Behaviour {
public:
    // The picture of the weapon's body (a sprite name or path, as images take it).
    virtual const std::string& GetSpriteBody() const = 0;
    virtual float GetMultiplierMovementSpeed() const = 0;

    virtual std::shared_ptr<const engine::AudioClip> GetAudioClipHolster() const = 0;
    virtual std::shared_ptr<const engine::AudioClip> GetAudioClipUnholster() const = 0;
    virtual std::shared_ptr<const engine::AudioClip> GetAudioClipReload() const = 0;
    virtual std::shared_ptr<const engine::AudioClip> GetAudioClipReloadEmpty() const = 0;
    virtual std::shared_ptr<const engine::AudioClip> GetAudioClipReloadOpen() const = 0;
    virtual std::shared_ptr<const engine::AudioClip> GetAudioClipReloadInsert() const = 0;
    virtual std::shared_ptr<const engine::AudioClip> GetAudioClipReloadClose() const = 0;
    virtual std::shared_ptr<const engine::AudioClip> GetAudioClipFireEmpty() const = 0;
    virtual std::shared_ptr<const engine::AudioClip> GetAudioClipBoltAction() const = 0;
    virtual std::shared_ptr<const engine::AudioClip> GetAudioClipFire() const = 0;

    virtual int GetAmmunitionCurrent() const = 0;
    virtual int GetAmmunitionTotal() const = 0;
    virtual bool HasCycledReload() const = 0;
    // The weapon's own animation controller component.
    virtual engine::Ref<engine::Animator> GetAnimator() const = 0;
    virtual bool CanReloadAimed() const = 0;
    virtual bool IsAutomatic() const = 0;
    virtual bool HasAmmunition() const = 0;
    virtual bool IsFull() const = 0;
    virtual bool IsBoltAction() const = 0;
    virtual bool GetAutomaticallyReloadOnEmpty() const = 0;
    virtual float GetAutomaticallyReloadOnEmptyDelay() const = 0;
    virtual bool CanReloadWhenFull() const = 0;
    // Rounds per minute.
    virtual float GetRateOfFire() const = 0;
    virtual float GetFieldOfViewMultiplierAim() const = 0;
    virtual float GetFieldOfViewMultiplierAimWeapon() const = 0;
    // The arms' controller for this weapon.
    virtual std::shared_ptr<const engine::AnimatorController> GetAnimatorController() const = 0;
    virtual engine::Ref<WeaponAttachmentManagerBehaviour> GetAttachmentManager() const = 0;

    virtual void Fire(float spreadMultiplier) = 0;
    virtual void Reload() = 0;
    virtual void FillAmmunition(int amount) = 0;
    virtual void SetSlideBack(int back) = 0;
    virtual void EjectCasing() = 0;
};

} // namespace game
