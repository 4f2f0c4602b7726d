#pragma once

#include "engine/core/Ref.h"
#include "engine/data/Describe.h"
#include "engine/input/CallbackContext.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Behaviour.h"

#include <vector>

namespace engine {
class CharacterController;
class Collider;
class Transform;
} // namespace engine

namespace packages {

// Walks the on-foot rig: moves the capsule body controller on its own scene object from the move
// input, the way a desktop shooter plays. Quick to reach full speed and quick to stop on the
// ground, a little steering in the air, gravity heavier than the world's so jumps feel snappy, a
// short grace time to jump after walking off an edge and a short buffer for a jump pressed just
// before landing. Ledges up to the body controller's step offset are climbed by the controller
// itself; ground steeper than its slope limit slides the body down. Walking into a rigid body
// pushes it at the contact point, through the body controller's hit callbacks (the same hits any
// other component on the rig receives).
//
// Input comes through an InputRouter's routes (the bindings live in the player's input-action
// asset): OnMove (a 2D value), OnRun (held), OnJump, OnCrouch (toggles) and OnLockCursor
// (toggles); OnFreeCursor frees the pointer while held so the on-screen controls can be used with
// the mouse. With `mouseLook` on, "Mouse X" turns the body and "Mouse Y" pitches `cameraPivot`,
// after every frame update, while the cursor is locked. Rigs whose look comes from elsewhere turn
// `mouseLook` off; rigs that crouch elsewhere set `crouchHeight` to 0 (the body then walks at the
// crouching speed while whatever crouches it keeps it lower than nine tenths of its height).
//
// With `lockCursor` on, the platform cursor is locked while the game plays (time scale 1) and
// the cursor is neither toggled off nor freed; it is released at the paused time scale, in menus
// and when the controller goes away.
class FirstPersonController : public engine::Behaviour {
public:
    // Speeds in units per second; rates in units per second per second.
    float walkSpeed = 4.0f;
    float runSpeed = 6.8f;
    float crouchSpeed = 2.2f;
    float backwardsFactor = 0.8f;  // of the speed, walking backwards
    float groundAcceleration = 40.0f;
    float groundDeceleration = 50.0f;
    float airAcceleration = 8.0f;
    float jumpHeight = 1.1f;
    float gravityMultiplier = 1.6f; // of the world's gravity
    float stickToGroundSpeed = 4.0f; // downward speed kept while grounded (follows slopes down)
    float coyoteTime = 0.12f;       // seconds after leaving the ground a jump still starts
    float jumpBufferTime = 0.12f;   // seconds a jump pressed in the air waits for the ground
    float slideSpeed = 6.0f;        // top speed down ground steeper than the slope limit
    float pushForce = 60.0f;        // newtons per unit of walking speed given to pushed bodies
    float crouchHeight = 1.2f;      // body height crouched; 0: this controller does not crouch
    bool mouseLook = true;
    engine::Ref<engine::Transform> cameraPivot;
    engine::Vector2 sensitivity{1.0f, 1.0f}; // degrees per unit of "Mouse X" / "Mouse Y"
    engine::Vector2 pitchLimits{-80.0f, 80.0f};
    bool lockCursor = true;

    // --- input routes ---
    void OnMove(const engine::CallbackContext& context);
    void OnRun(const engine::CallbackContext& context);
    void OnJump(const engine::CallbackContext& context);
    void OnCrouch(const engine::CallbackContext& context);
    void OnLockCursor(const engine::CallbackContext& context);
    void OnFreeCursor(const engine::CallbackContext& context);

    // --- state ---
    engine::Vector3 velocity() const { return velocity_; }
    bool isGrounded() const { return grounded_; }
    bool isRunning() const { return running_; }
    bool isCrouching() const { return crouched_; }
    bool isSliding() const { return sliding_; }
    bool isCursorLocked() const { return cursorLocked_; }
    float pitch() const { return pitch_; }

    void awake() override;
    void start() override;
    void update() override;
    void lateUpdate() override;
    void onDisable() override;
    void onControllerColliderHit(const engine::ControllerColliderHit& hit) override;

    static void describe(engine::TypeBuilder<FirstPersonController>& t);

private:
    engine::CharacterController* body() const;
    float wantedSpeed() const;
    void walk(float dt);
    void updateCrouch();
    void applyCursor() const;
    bool onSteepGround(const engine::CharacterController& controller);

    engine::Vector2 move_;
    engine::Vector3 velocity_;
    engine::Vector3 groundNormal_{0, 1, 0};
    float groundNormalY_ = -1.0f; // the most level ground met by this frame's move
    float standingHeight_ = 2.0f;
    float sinceGrounded_ = 1e6f;
    float sinceJumpPressed_ = 1e6f;
    float pitch_ = 0.0f;
    bool runHeld_ = false;
    bool running_ = false;
    bool grounded_ = false;
    bool sliding_ = false;
    bool jumping_ = false;
    bool crouchWanted_ = false;
    bool crouched_ = false;
    bool cursorLocked_ = true;
    bool cursorFreed_ = false;
    std::vector<engine::Ref<engine::Collider>> overlaps_; // scratch for the headroom check
};

} // namespace packages
