/*
 * Drives a first-person body from input callbacks, with one character controller move per walking
 * step. The callbacks only record what is wanted; update() then settles the cursor, the crouch and
 * the walk in that order, and lateUpdate() turns the view. Each walk picks its velocity from the
 * grounded and sliding state left by the previous move, then moves and refreshes that state. The
 * collision callback feeds the ground normal used for this, so it has to run between the reset
 * before the move and the slope test after it.
 */
#include "packages/fps_controller/FirstPersonController.h"

#include "engine/data/Reflection.h"
#include "engine/input/Input.h"
#include "engine/math/Mathf.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ControllerColliderHit.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"

#include <algorithm>
#include <cmath>

namespace packages {

using engine::Vector2;
using engine::Vector3;

void FirstPersonController::describe(engine::TypeBuilder<FirstPersonController>& t) {
    t.field("walkSpeed", &FirstPersonController::walkSpeed)
        .field("runSpeed", &FirstPersonController::runSpeed)
        .field("crouchSpeed", &FirstPersonController::crouchSpeed)
        .field("backwardsFactor", &FirstPersonController::backwardsFactor)
        .field("groundAcceleration", &FirstPersonController::groundAcceleration)
        .field("groundDeceleration", &FirstPersonController::groundDeceleration)
        .field("airAcceleration", &FirstPersonController::airAcceleration)
        .field("jumpHeight", &FirstPersonController::jumpHeight)
        .field("gravityMultiplier", &FirstPersonController::gravityMultiplier)
        .field("stickToGroundSpeed", &FirstPersonController::stickToGroundSpeed)
        .field("coyoteTime", &FirstPersonController::coyoteTime)
        .field("jumpBufferTime", &FirstPersonController::jumpBufferTime)
        .field("slideSpeed", &FirstPersonController::slideSpeed)
        .field("pushForce", &FirstPersonController::pushForce)
        .field("crouchHeight", &FirstPersonController::crouchHeight)
        .field("mouseLook", &FirstPersonController::mouseLook)
        .field("cameraPivot", &FirstPersonController::cameraPivot)
        .field("sensitivity", &FirstPersonController::sensitivity)
        .field("pitchLimits", &FirstPersonController::pitchLimits)
        .field("lockCursor", &FirstPersonController::lockCursor)
        .readOnly("velocity", &FirstPersonController::velocity)
        .readOnly("grounded", &FirstPersonController::isGrounded)
        .readOnly("running", &FirstPersonController::isRunning)
        .readOnly("crouching", &FirstPersonController::isCrouching)
        .readOnly("sliding", &FirstPersonController::isSliding)
        .readOnly("cursorLocked", &FirstPersonController::isCursorLocked)
        .readOnly("pitch", &FirstPersonController::pitch)
        .method("OnMove", &FirstPersonController::OnMove)
        .method("OnRun", &FirstPersonController::OnRun)
        .method("OnJump", &FirstPersonController::OnJump)
        .method("OnCrouch", &FirstPersonController::OnCrouch)
        .method("OnLockCursor", &FirstPersonController::OnLockCursor)
        .method("OnFreeCursor", &FirstPersonController::OnFreeCursor);
}

engine::CharacterController* FirstPersonController::body() const {
    return sceneObject().getComponent<engine::CharacterController>();
}

// The last stick value is kept between callbacks, so a cancel has to zero it or the body would
// walk on.
void FirstPersonController::OnMove(const engine::CallbackContext& context) {
    move_ = context.canceled() ? Vector2{} : context.readValue<Vector2>();
}

void FirstPersonController::OnRun(const engine::CallbackContext& context) {
    if (context.started() || context.performed()) runHeld_ = true;
    if (context.canceled()) runHeld_ = false;
}

// Restarts the clock that walk() compares with jumpBufferTime, so a press shortly before landing
// can still jump.
void FirstPersonController::OnJump(const engine::CallbackContext& context) {
    if (context.performed()) sinceJumpPressed_ = 0.0f;
}

void FirstPersonController::OnCrouch(const engine::CallbackContext& context) {
    // Each press flips the wish only; updateCrouch() changes the body, and may delay standing up.
    if (context.performed() && crouchHeight > 0.0f) crouchWanted_ = !crouchWanted_;
}

void FirstPersonController::OnLockCursor(const engine::CallbackContext& context) {
    if (context.performed()) cursorLocked_ = !cursorLocked_;
}

void FirstPersonController::OnFreeCursor(const engine::CallbackContext& context) {
    cursorFreed_ = !context.canceled();
}

// Taken before any crouch changes the height, because standing up restores this value and the
// headroom test uses it.
void FirstPersonController::awake() {
    if (engine::CharacterController* c = body()) standingHeight_ = c->height();
}

void FirstPersonController::start() {
    if (engine::Transform* pivot = cameraPivot.get()) {
        // Angles above 180 are turned into negative ones so that pitchLimits can clamp them: 350
        // becomes -10.
        float x = pivot->localEulerAngles().x;
        pitch_ = x > 180.0f ? x - 360.0f : x;
    }
}

float FirstPersonController::wantedSpeed() const {
    if (crouched_) return crouchSpeed;
    return running_ ? runSpeed : walkSpeed;
}

void FirstPersonController::update() {
    const float dt = engine::Time::deltaTime();
    applyCursor();
    // With a crouchHeight of 0 this class doesn't resize the body, but still reads its height:
    // below 90% of standing counts as crouched, so a body standing at 2.0 is crouched under 1.8.
    if (crouchHeight > 0.0f) updateCrouch();
    else if (const engine::CharacterController* c = body()) crouched_ = c->height() < 0.9f * standingHeight_;
    // A zero time step leaves velocity and the jump timers as they are.
    if (dt > 0.0f) walk(dt);
}

void FirstPersonController::walk(float dt) {
    engine::CharacterController* controller = body();
    if (!controller || !controller->isActiveAndEnabled()) return;
    engine::Transform& t = transform();

    Vector2 input = move_;
    // A diagonal (1, 1) has length 1.41 and would walk faster than straight ahead; shorter inputs
    // keep their length, so a half-tilted stick walks at half speed.
    if (input.sqrMagnitude() > 1.0f) input = input.normalized();
    // Running is forward running: a sideways or backward stick walks.
    running_ = runHeld_ && !crouched_ && input.y > 0.1f;
    float speed = wantedSpeed();
    if (input.y < 0.0f) speed *= backwardsFactor;
    Vector3 forward = t.forward(), right = t.right();
    // Flattened and normalized again, so a tilted body neither walks into the ground nor loses
    // speed.
    forward.y = right.y = 0.0f;
    forward = forward.normalized();
    right = right.normalized();
    const Vector3 wish = (right * input.x + forward * input.y) * speed;

    // Horizontal speed follows the stick: quickly on the ground, a little in the air. Steep ground
    // (found by the last move) gives no footing: the body slides down it, gathering speed up to
    // `slideSpeed`, and the stick only steers it a little, never up the slope.
    const Vector3 horizontal{velocity_.x, 0.0f, velocity_.z};
    const bool wants = wish.sqrMagnitude() > 0.0f;
    Vector3 next;
    if (sliding_) {
        // The motion is split into a downhill part and a part across the slope. Uphill speed is
        // cut to 0, and the stick's downhill component is removed, so it can only steer across.
        const Vector3 downhill = Vector3{groundNormal_.x, 0.0f, groundNormal_.z}.normalized();
        const float along = std::max(0.0f, Vector3::dot(horizontal, downhill));
        Vector3 across = horizontal - downhill * Vector3::dot(horizontal, downhill);
        const Vector3 steer = wish - downhill * Vector3::dot(wish, downhill);
        across = Vector3::moveTowards(across, steer, airAcceleration * dt);
        // The gain per step from gravity: with gravity -10, multiplier 1 and dt 0.02, downhill
        // speed grows by 0.2 until slideSpeed caps it.
        const float pull = -engine::Physics::gravity().y * gravityMultiplier * dt;
        next = across + downhill * std::min(slideSpeed, along + pull);
    } else {
        // The rate caps the change per step, so the speed reaches the wish without overshooting
        // it.
        const float rate = grounded_ ? (wants ? groundAcceleration : groundDeceleration) : airAcceleration;
        next = Vector3::moveTowards(horizontal, wish, rate * dt);
    }

    // Vertical speed: a jump when the ground is near in time, gravity otherwise.
    const Vector3 gravity = engine::Physics::gravity() * gravityMultiplier;
    sinceJumpPressed_ += dt;
    float vertical = velocity_.y;
    // sinceGrounded_ is still small just after takeoff, so jumping_ is what prevents a second jump
    // within coyoteTime.
    const bool canJump = !jumping_ && !sliding_ && sinceGrounded_ <= coyoteTime;
    if (sinceJumpPressed_ <= jumpBufferTime && canJump) {
        // The takeoff speed that reaches jumpHeight is sqrt(2gh): gravity 10 and height 1.25 give
        // 5. The clamps keep the root's argument from going negative.
        vertical = std::sqrt(2.0f * std::max(0.0f, -gravity.y) * std::max(0.0f, jumpHeight));
        jumping_ = true;
        // Uses up the press by putting it far outside the buffer, so one press gives one jump.
        sinceJumpPressed_ = 1e6f;
        grounded_ = false;
    } else if (grounded_ && !jumping_) {
        // A steady downward speed keeps the body in contact with the ground, so the next move can
        // report it below again.
        vertical = -stickToGroundSpeed;
    } else {
        vertical += gravity.y * dt;
    }
    velocity_ = {next.x, vertical, next.z};

    // Below any upward-facing normal, so the first ground hit of this move replaces it; if it
    // stays negative, onSteepGround() answers false.
    groundNormalY_ = -1.0f;
    const std::uint8_t flags = controller->move(velocity_ * dt);
    grounded_ = (flags & engine::CollisionFlags::Below) != 0;
    // Hitting a ceiling ends the rise at once; otherwise the body would hang there until gravity
    // had used up the speed.
    if ((flags & engine::CollisionFlags::Above) && velocity_.y > 0.0f) velocity_.y = 0.0f;
    if (grounded_) {
        sinceGrounded_ = 0.0f;
        // A move that still touches the ground while rising must not end the jump.
        if (velocity_.y <= 0.0f) jumping_ = false;
        if (velocity_.y < -stickToGroundSpeed) velocity_.y = -stickToGroundSpeed;
    } else {
        sinceGrounded_ += dt;
    }
    // Takes effect in the next walk, which then slides instead of following the stick.
    sliding_ = grounded_ && onSteepGround(*controller);
}

bool FirstPersonController::onSteepGround(const engine::CharacterController& controller) {
    // A smaller normal.y means steeper ground: a limit of 60 degrees gives a cosine of 0.5, so a
    // normal.y of 0.4 is too steep. The small margin keeps a slope exactly at the limit walkable.
    const float slopeCos = std::cos(controller.slopeLimit() * engine::mathf::deg2Rad);
    // The move stood on something steep: a slope, or only the corner of a ledge. The ground
    // straight under the body tells them apart (a ray from inside the body does not see the body).
    if (groundNormalY_ < 0.0f || groundNormalY_ >= slopeCos - 1e-4f) return false;
    const float r = controller.radius();
    engine::RaycastHit below;
    // Starts one radius above the object's position and reaches two radii plus the skin width
    // below it. Finding nothing there means a ledge corner, which isn't slid on.
    if (!engine::Physics::raycast(transform().position() + Vector3::up() * r, Vector3::down(), below,
                                  3.0f * r + controller.skinWidth(), engine::LayerMask::everything(),
                                  engine::QueryTriggerInteraction::Ignore))
        return false;
    // Replaces the normal from the collision, so the slide follows the slope under the body's
    // middle.
    groundNormal_ = below.normal;
    return below.normal.y < slopeCos - 1e-4f;
}

void FirstPersonController::updateCrouch() {
    engine::CharacterController* controller = body();
    if (!controller) return;
    if (crouchWanted_ == crouched_) return;
    if (!crouchWanted_) {
        // Stand up only where there is headroom: nothing but the body itself where its head would be.
        const Vector3 head = transform().position() + Vector3::up() * (standingHeight_ - controller->radius());
        engine::Physics::overlapSphereNonAlloc(head, controller->radius() * 0.95f, overlaps_,
                                               engine::LayerMask::everything(), engine::QueryTriggerInteraction::Ignore);
        // Returning keeps the wish unmet, so standing up is tried again on every update until
        // there is room.
        for (const engine::Ref<engine::Collider>& c : overlaps_)
            if (c.get() != controller) return;
    }
    crouched_ = crouchWanted_;
    const float h = crouched_ ? crouchHeight : standingHeight_;
    controller->setHeight(h);
    // Half the height as centre keeps the bottom at the object's origin, so the feet stay put
    // while the top moves.
    controller->setCenter({0.0f, h * 0.5f, 0.0f});
}

void FirstPersonController::lateUpdate() {
    if (!mouseLook || !cursorLocked_) return;
    const Vector2 look{engine::Input::getAxisRaw("Mouse X"), engine::Input::getAxisRaw("Mouse Y")};
    if (look.x != 0.0f) transform().rotate(Vector3::up(), look.x * sensitivity.x, engine::Space::World);
    if (engine::Transform* pivot = cameraPivot.get(); pivot && look.y != 0.0f) {
        // Pitch is accumulated in pitch_ and not read back from the pivot, whose angles may come
        // back as 350 where -10 is meant.
        pitch_ = std::clamp(pitch_ - look.y * sensitivity.y, pitchLimits.x, pitchLimits.y);
        const Vector3 e = pivot->localEulerAngles();
        pivot->setLocalEulerAngles({pitch_, e.y, e.z});
    }
}

void FirstPersonController::applyCursor() const {
    if (!lockCursor) return;
    // Slowed time counts as not playing too: any time scale below 1 releases the cursor.
    const bool playing = engine::Time::timeScale() >= 1.0f;
    const auto wanted = cursorLocked_ && !cursorFreed_ && playing ? engine::CursorLockMode::Locked
                                                                  : engine::CursorLockMode::None;
    if (engine::Input::cursorLockState() != wanted) engine::Input::setCursorLockState(wanted);
}

// Clears held input so that a stick or key held at this moment doesn't carry over when the
// component is enabled again.
void FirstPersonController::onDisable() {
    move_ = {};
    runHeld_ = running_ = false;
    cursorFreed_ = false;
    if (lockCursor && engine::Input::cursorLockState() == engine::CursorLockMode::Locked)
        engine::Input::setCursorLockState(engine::CursorLockMode::None);
}

void FirstPersonController::onControllerColliderHit(const engine::ControllerColliderHit& hit) {
    // Keeps the most upright normal met while moving down, so a floor touched together with a
    // steep slope counts as the ground.
    if (hit.normal.y > 0.0f && hit.normal.y > groundNormalY_ && hit.moveDirection.y < 0.0f) {
        groundNormalY_ = hit.normal.y;
        groundNormal_ = hit.normal;
    }
    engine::Rigidbody* rb = hit.rigidbody.get();
    if (!rb || rb->isKinematic() || pushForce <= 0.0f) return;
    // Bodies below are stood on, not pushed.
    if (hit.moveDirection.y < -0.3f) return;
    const Vector3 push{hit.moveDirection.x, 0.0f, hit.moveDirection.z};
    // The push grows with the body's own horizontal speed: 3 with a pushForce of 2 gives a force
    // of 6.
    const float speed = Vector3{velocity_.x, 0.0f, velocity_.z}.magnitude();
    rb->addForceAtPosition(push.normalized() * (speed * pushForce), hit.point);
}

} // namespace packages
