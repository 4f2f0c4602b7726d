/*
 * Tracks the character's grounded, jumping and crouching state and keeps a velocity of its own,
 * which is used to push rigid bodies the controller runs into. awake() finds the player character
 * and start() the controller, and the later methods rely on both. update() refreshes the weapon
 * and the ground state before updateVelocity() blends the horizontal speed towards the input.
 * Crouching resizes the controller: going down happens at once or not at all, while standing up
 * waits in a routine until there is room.
 */
#include "game/shooter/Movement.h"

#include "engine/data/Reflection.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/ControllerColliderHit.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/math/Mathf.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"
#include "game/shooter/CharacterBehaviour.h"
#include "game/shooter/IGameModeService.h"
#include "game/shooter/InventoryBehaviour.h"
#include "game/shooter/ServiceLocator.h"
#include "game/shooter/WeaponBehaviour.h"

#include <cmath>

namespace game {

using engine::Vector2;
using engine::Vector3;

void Movement::describe(engine::TypeBuilder<Movement>& t) {
    t.field("acceleration", &Movement::acceleration)
        .field("accelerationInAir", &Movement::accelerationInAir)
        .field("deceleration", &Movement::deceleration)
        .field("speedWalking", &Movement::speedWalking)
        .field("speedAiming", &Movement::speedAiming)
        .field("speedCrouching", &Movement::speedCrouching)
        .field("speedRunning", &Movement::speedRunning)
        .field("walkingMultiplierForward", &Movement::walkingMultiplierForward)
        .field("walkingMultiplierSideways", &Movement::walkingMultiplierSideways)
        .field("walkingMultiplierBackwards", &Movement::walkingMultiplierBackwards)
        .field("airControl", &Movement::airControl)
        .field("gravity", &Movement::gravity)
        .field("jumpGravity", &Movement::jumpGravity)
        .field("jumpForce", &Movement::jumpForce)
        .field("stickToGroundForce", &Movement::stickToGroundForce)
        .field("canCrouch", &Movement::canCrouch)
        .field("canCrouchWhileFalling", &Movement::canCrouchWhileFalling)
        .field("canJumpWhileCrouching", &Movement::canJumpWhileCrouching)
        .field("crouchHeight", &Movement::crouchHeight)
        .field("crouchOverlapsMask", &Movement::crouchOverlapsMask)
        .field("rigidbodyPushForce", &Movement::rigidbodyPushForce)
        .field("standingHeight", &Movement::standingHeight)
        .field("velocity", &Movement::velocity)
        .field("isGrounded", &Movement::isGrounded)
        .field("wasGrounded", &Movement::wasGrounded)
        .field("jumping", &Movement::jumping)
        .field("crouching", &Movement::crouching)
        .field("lastJumpTime", &Movement::lastJumpTime)
        .method("Jump", &Movement::Jump)
        .method("Crouch", &Movement::Crouch)
        .method("TryCrouch", &Movement::TryCrouch)
        .method("TryToggleCrouch", &Movement::TryToggleCrouch);
}

// The character is looked up once and later used without a check, so one must exist in the loaded
// scenes by this time.
void Movement::awake() {
    playerCharacter = ServiceLocator::Current().Get<IGameModeService>().GetPlayerCharacter();
}

void Movement::start() {
    controller = sceneObject().getComponent<engine::CharacterController>();
    // Read before any crouch changes the controller, since this is the height that Crouch(false)
    // restores and the headroom test measures from.
    standingHeight = controller->height();
}

void Movement::update() {
    CharacterBehaviour& character = *playerCharacter;
    const engine::Ref<InventoryBehaviour> inventory = character.GetInventory();
    equippedWeapon = inventory ? inventory->GetEquipped() : engine::Ref<WeaponBehaviour>{};

    isGrounded = IsGrounded();
    // The body is grounded from the first frame on: that first frame is the one landing.
    if (isGrounded && !wasGrounded) {
        jumping = false;
        lastJumpTime = 0.0f;
    }
    updateVelocity(engine::Time::deltaTime());
    // Updated last: the landing test above needs the value of the previous frame.
    wasGrounded = isGrounded;
}

void Movement::updateVelocity(float dt) {
    const CharacterBehaviour& character = *playerCharacter;
    Vector2 input = character.GetInputMovement();
    // Only input longer than 1 is shortened. A diagonal (1, 1) becomes about (0.71, 0.71), so it
    // is no faster than straight ahead, while a half-pushed (0.5, 0) keeps its smaller speed.
    if (input.sqrMagnitude() > 1.0f) input = input.normalized();
    // The first state that holds sets the speed: running wins over crouching, and crouching over
    // aiming. The direction multipliers apply to plain walking only.
    if (character.IsRunning()) input = input * speedRunning;
    else if (crouching) input = input * speedCrouching;
    else if (character.IsAiming()) input = input * speedAiming;
    else {
        input.x *= speedWalking * walkingMultiplierSideways;
        input.y *= speedWalking * (input.y > 0.0f ? walkingMultiplierForward : walkingMultiplierBackwards);
    }
    // Input is relative to the body, with y as forward, so it goes into z and is then turned into
    // world space.
    Vector3 desired = transform().transformDirection({input.x, 0.0f, input.y});
    if (equippedWeapon) desired = desired * equippedWeapon->GetMultiplierMovementSpeed();
    // The body controller is not asked to move: this velocity serves the collision push alone.
    if (jumping) return;
    const float rate = desired == Vector3::zero() ? deceleration : acceleration;
    // The share of the remaining gap closed in this frame: a rate of 9 at 0.02 s gives 0.18.
    // Without the clamp a long frame of 0.2 s would give 1.8 and overshoot the wanted speed.
    const float k = engine::mathf::clamp01(dt * rate);
    velocity.x += (desired.x - velocity.x) * k;
    velocity.z += (desired.z - velocity.z) * k;
}

// Reports the controller's own velocity, not the velocity field kept here; zero before start() has
// found the controller.
Vector3 Movement::GetVelocity() const {
    const engine::CharacterController* c = controller.get();
    return c ? c->velocity() : Vector3{};
}

void Movement::Jump() {
    if (crouching && !canJumpWhileCrouching) return;
    if (!isGrounded) return;
    jumping = true;
    // This is the launch speed that reaches a height of jumpForce under a gravity of jumpGravity.
    // With 2 and 9 it is sqrt(36) = 6.
    velocity.y = std::sqrt(2.0f * jumpForce * jumpGravity);
    lastJumpTime = engine::Time::time();
}

// The argument is the state asked for, so false asks whether the body may stand up. The first two
// conditions hold for both directions; only standing up needs the headroom test.
bool Movement::CanCrouch(bool newCrouching) const {
    if (!canCrouch) return false;
    if (!isGrounded && !canCrouchWhileFalling) return false;
    if (newCrouching) return true;
    const engine::CharacterController& c = *controller;
    // The sphere is centred at standing height, so it checks a radius above and below it. With a
    // height of 1.8 and a radius of 0.3 it covers 1.5 to 2.1 above the origin.
    const Vector3 head = transform().position() + Vector3::up() * standingHeight;
    return !engine::Physics::checkSphere(head, c.radius(), crouchOverlapsMask);
}

// Applies the change without asking whether it is allowed; TryCrouch() and TryUncrouch() check
// CanCrouch() first.
void Movement::Crouch(bool value) {
    crouching = value;
    engine::CharacterController& c = *controller;
    const float height = crouching ? crouchHeight : standingHeight;
    c.setHeight(height);
    // A centre at half the height keeps the bottom of the controller at the object's origin:
    // height 1.8 is centred at 0.9, height 1 at 0.5. With a fixed centre the feet would shift on
    // each crouch.
    c.setCenter(Vector3::up() * (height * 0.5f));
}

void Movement::TryCrouch(bool value) {
    if (value) {
        if (CanCrouch(true)) Crouch(true);
        return;
    }
    // Every call starts its own routine; each stands the body up once there is room.
    startRoutine("TryUncrouch", TryUncrouch());
}

engine::Routine Movement::TryUncrouch() {
    // The condition is the full CanCrouch(false), so the wait covers the ground rule as well as a
    // low ceiling.
    co_await engine::until([this] { return CanCrouch(false); });
    Crouch(false);
}

void Movement::TryToggleCrouch() { TryCrouch(!crouching); }

void Movement::onControllerColliderHit(const engine::ControllerColliderHit& hit) {
    // A hit while moving upwards ends the rise, so the upward speed no longer adds to the push.
    if (hit.moveDirection.y > 0.0f && velocity.y > 0.0f) velocity.y = 0.0f;
    engine::Rigidbody* body = hit.rigidbody.get();
    if (!body) return;
    // The added 0.35 tilts the push upwards: a move along (1, 0, 0) pushes along (1, 0.35, 0). The
    // strength grows with the whole velocity, its vertical part included.
    const Vector3 force = (hit.moveDirection + Vector3::up() * 0.35f) * velocity.magnitude() * rigidbodyPushForce;
    body->addForceAtPosition(force, hit.point, engine::ForceMode::Force);
}

} // namespace game
