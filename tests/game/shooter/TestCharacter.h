/*
 * Supplies a character that can be instantiated in tests without any behaviour of its own. Flags
 * answer false, counts answer zero, references come back empty, and the action and animation
 * callbacks discard what they are given. A test that needs more derives from it and overrides just
 * the members it cares about, as the armed character in the weapon tests does.
 */
#pragma once

#include <memory>
#include <vector>

#include "engine/core/Ref.h"
#include "game/shooter/CharacterBehaviour.h"

namespace shooter_test {

// The smallest concrete character: every query answers a neutral value, every relay does nothing.
class TestCharacter : public game::CharacterBehaviour {
public:
    int GetShotsFired() const override { return 0; }
    bool IsLowered() const override { return false; }
    // An empty reference, so code that asks this character for a camera or an inventory has to
    // cope with getting none.
    engine::Ref<engine::Camera> GetCameraWorld() const override { return {}; }
    engine::Ref<engine::Camera> GetCameraDepth() const override { return {}; }
    engine::Ref<game::InventoryBehaviour> GetInventory() const override { return {}; }
    int GetGrenadesCurrent() const override { return 0; }
    int GetGrenadesTotal() const override { return 0; }
    bool IsRunning() const override { return false; }
    bool IsHolstered() const override { return false; }
    bool IsCrouching() const override { return false; }
    bool IsReloading() const override { return false; }
    bool IsThrowingGrenade() const override { return false; }
    bool IsMeleeing() const override { return false; }
    bool IsAiming() const override { return false; }
    bool IsCursorLocked() const override { return false; }
    bool IsTutorialTextVisible() const override { return false; }
    engine::Vector2 GetInputMovement() const override { return {}; }
    engine::Vector2 GetInputLook() const override { return {}; }
    const std::vector<std::shared_ptr<const engine::AudioClip>>& GetAudioClipsGrenadeThrow() const override {
        // The result is a reference, so it must name something that lives as long as the
        // character; a vector made here would be gone on return.
        return clips;
    }
    const std::vector<std::shared_ptr<const engine::AudioClip>>& GetAudioClipsMelee() const override { return clips; }
    bool IsInspecting() const override { return false; }
    bool IsHoldingButtonFire() const override { return false; }
    void EjectCasing() override {}
    void FillAmmunition(int) override {}
    void Grenade() override {}
    void SetActiveMagazine(int) override {}
    void AnimationEndedBolt() override {}
    void AnimationEndedReload() override {}
    void AnimationEndedGrenadeThrow() override {}
    void AnimationEndedMelee() override {}
    void AnimationEndedInspect() override {}
    void AnimationEndedHolster() override {}
    void SetSlideBack(int) override {}

private:
    // Shared by both clip getters and left empty. Being private, it cannot be filled by a derived
    // class, which has to override the getter and return a list of its own.
    std::vector<std::shared_ptr<const engine::AudioClip>> clips;
};

} // namespace shooter_test
