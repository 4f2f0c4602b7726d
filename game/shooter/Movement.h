#pragma once

#include "engine/core/Ref.h"
#include "engine/data/LayerMask.h"
#include "engine/data/Describe.h"
#include "engine/math/Vector3.h"
#include "engine/time/Routine.h"
#include "game/shooter/MovementBehaviour.h"

namespace engine {
class CharacterController;
} // namespace engine

namespace game {

class CharacterBehaviour;
class WeaponBehaviour;

// The character's locomotion state: what the arms' animation, the motions, the crosshair and the
// footsteps read. It handles crouching (the body controller's height) and pushes the rigid bodies
// the body walks into, but never moves the body itself (the rig's first-person controller does),
// and it reports the body as grounded at all times. So a jump is remembered for good: after the
// first one IsJumping() stays true and the internal velocity no longer follows the stick.
class Movement : public MovementBehaviour {
public:
    float acceleration = 9.0f;
    float accelerationInAir = 3.0f;   // authored; nothing reads it while the body is always grounded
    float deceleration = 11.0f;
    float speedWalking = 4.0f;
    float speedAiming = 3.2f;
    float speedCrouching = 3.5f;
    float speedRunning = 6.8f;
    float walkingMultiplierForward = 1.0f;
    float walkingMultiplierSideways = 1.0f;
    float walkingMultiplierBackwards = 1.0f;
    float airControl = 0.8f;          // authored; nothing reads it while the body is always grounded
    float gravity = 1.1f;             // authored; nothing reads it while the body is always grounded
    float jumpGravity = 1.0f;
    float jumpForce = 100.0f;
    float stickToGroundForce = 0.03f; // authored; nothing reads it
    bool canCrouch = true;
    bool canCrouchWhileFalling = false;
    bool canJumpWhileCrouching = true;
    float crouchHeight = 1.0f;
    engine::LayerMask crouchOverlapsMask{0};
    float rigidbodyPushForce = 1.0f;

    // --- run-time state ---
    engine::Ref<engine::CharacterController> controller;
    engine::Ref<CharacterBehaviour> playerCharacter;
    engine::Ref<WeaponBehaviour> equippedWeapon;
    float standingHeight = 0.0f;
    engine::Vector3 velocity;
    bool isGrounded = false;
    bool wasGrounded = false;
    bool jumping = false;
    bool crouching = false;
    float lastJumpTime = 0.0f;

    // On creation.
    void awake() override;
    // Once before the first frame.
    void start() override;
    // Every frame.
    void update() override;
    // The collision push.
    void onControllerColliderHit(const engine::ControllerColliderHit& hit) override;

    float GetLastJumpTime() const override { return lastJumpTime; }
    float GetMultiplierForward() const override { return walkingMultiplierForward; }
    float GetMultiplierSideways() const override { return walkingMultiplierSideways; }
    float GetMultiplierBackwards() const override { return walkingMultiplierBackwards; }
    // The body controller's own velocity (not the internal one).
    engine::Vector3 GetVelocity() const override;
    bool IsGrounded() const override { return true; }
    bool WasGrounded() const override { return wasGrounded; }
    bool IsJumping() const override { return jumping; }
    bool CanCrouch(bool newCrouching) const override;
    bool IsCrouching() const override { return crouching; }

    void Jump() override;
    void Crouch(bool value) override;
    void TryCrouch(bool value) override;
    void TryToggleCrouch() override;

    static void describe(engine::TypeBuilder<Movement>& t);

private:
    void updateVelocity(float dt);
    engine::Routine TryUncrouch();
};

} // namespace game
