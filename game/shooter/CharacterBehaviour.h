#pragma once

#include <memory>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/scene/Behaviour.h"

namespace engine {
class AudioClip;
class Camera;
} // namespace engine

namespace game {

class InventoryBehaviour;

// The first-person character as everything else sees it: movement, camera, motions, the heads-up
// display and the animation callbacks hold the character only through this base.
//
// The lifecycle hooks come first and are Behaviour's own (on creation, once before the first frame,
// every frame, after all frame updates), empty here; a character overrides the ones it needs. The
// operations below keep the order of the character's table of operations.
class CharacterBehaviour : public engine::Behaviour {
public:
    // The shot counter of the current burst.
    virtual int GetShotsFired() const = 0;
    virtual bool IsLowered() const = 0;
    // The camera that draws the world.
    virtual engine::Ref<engine::Camera> GetCameraWorld() const = 0;
    // The camera that draws the arms and the weapon.
    virtual engine::Ref<engine::Camera> GetCameraDepth() const = 0;
    virtual engine::Ref<InventoryBehaviour> GetInventory() const = 0;
    virtual int GetGrenadesCurrent() const = 0;
    virtual int GetGrenadesTotal() const = 0;
    virtual bool IsRunning() const = 0;
    virtual bool IsHolstered() const = 0;
    virtual bool IsCrouching() const = 0;
    virtual bool IsReloading() const = 0;
    virtual bool IsThrowingGrenade() const = 0;
    virtual bool IsMeleeing() const = 0;
    virtual bool IsAiming() const = 0;
    virtual bool IsCursorLocked() const = 0;
    virtual bool IsTutorialTextVisible() const = 0;
    virtual engine::Vector2 GetInputMovement() const = 0;
    virtual engine::Vector2 GetInputLook() const = 0;
    virtual const std::vector<std::shared_ptr<const engine::AudioClip>>& GetAudioClipsGrenadeThrow() const = 0;
    virtual const std::vector<std::shared_ptr<const engine::AudioClip>>& GetAudioClipsMelee() const = 0;
    virtual bool IsInspecting() const = 0;
    virtual bool IsHoldingButtonFire() const = 0;

    // Relayed from the arms' animation events.
    virtual void EjectCasing() = 0;
    virtual void FillAmmunition(int amount) = 0;
    // Releases the grenade.
    virtual void Grenade() = 0;
    virtual void SetActiveMagazine(int active) = 0;

    // The ends of the arms' animations.
    virtual void AnimationEndedBolt() = 0;
    virtual void AnimationEndedReload() = 0;
    virtual void AnimationEndedGrenadeThrow() = 0;
    virtual void AnimationEndedMelee() = 0;
    virtual void AnimationEndedInspect() = 0;
    virtual void AnimationEndedHolster() = 0;

    virtual void SetSlideBack(int back) = 0;
};

} // namespace game
