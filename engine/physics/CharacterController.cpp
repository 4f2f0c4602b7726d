/*
 * Holds a character's settings, checks them as they are set, and passes movement on to the physics
 * system. Number setters reject bad values before touching the field; accepted ones reach
 * shapeChanged() through settingsChanged(). settingsFor() turns the stored values into world
 * units, and shapeFor() builds its capsule from that result. Moves and state queries work only
 * while a PhysicsSystem exists and the controller is in its world. simpleMove() adds a falling
 * speed, kept between calls, on top of move().
 */
#include "engine/physics/CharacterController.h"

#include "engine/data/Reflection.h"
#include "engine/log/Console.h"
#include "engine/physics/PhysicsMath.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/scene/SceneObject.h"
#include "engine/time/Time.h"

#include <algorithm>
#include <cmath>

namespace engine {

using namespace physics_math;

namespace {

// Returns false after logging, and the setters then leave the old value and the shape as they
// were. The finite test is needed besides the lower bound, because positive infinity would pass
// that.
bool checkedSetting(const CharacterController& c, const char* name, float v, float lowest) {
    if (std::isfinite(v) && v >= lowest) return true;
    Console::error("CharacterController." + std::string(name) + " on '" + c.sceneObject().path() +
                   "' must be a finite number >= " + std::to_string(lowest) + ", got " + std::to_string(v));
    return false;
}

} // namespace

void CharacterController::describe(TypeBuilder<CharacterController>& t) {
    t.base<Collider>()
        .property("height", &CharacterController::height, &CharacterController::setHeight)
        .property("radius", &CharacterController::radius, &CharacterController::setRadius)
        .property("center", &CharacterController::center, &CharacterController::setCenter)
        .property("slopeLimit", &CharacterController::slopeLimit, &CharacterController::setSlopeLimit)
        .property("stepOffset", &CharacterController::stepOffset, &CharacterController::setStepOffset)
        .property("skinWidth", &CharacterController::skinWidth, &CharacterController::setSkinWidth)
        .property("minMoveDistance", &CharacterController::minMoveDistance, &CharacterController::setMinMoveDistance)
        .readOnly("velocity", &CharacterController::velocity)
        .readOnly("isGrounded", &CharacterController::isGrounded)
        .method("move", &CharacterController::move)
        .method("simpleMove", &CharacterController::simpleMove);
}

void CharacterController::setHeight(float h) {
    if (!checkedSetting(*this, "height", h, 0.0f)) return;
    height_ = h;
    settingsChanged();
}

void CharacterController::setRadius(float r) {
    // Unlike the other settings the radius may not be zero; its lower bound is 1e-4.
    if (!checkedSetting(*this, "radius", r, 1e-4f)) return;
    radius_ = r;
    settingsChanged();
}

void CharacterController::setCenter(Vector3 c) {
    center_ = c;
    settingsChanged();
}

void CharacterController::setSlopeLimit(float degrees) {
    if (!checkedSetting(*this, "slopeLimit", degrees, 0.0f)) return;
    // Too large an angle is capped rather than refused: 200 is stored as 180, while -5 fails the
    // check above.
    slopeLimit_ = std::min(degrees, 180.0f);
    settingsChanged();
}

void CharacterController::setStepOffset(float h) {
    if (!checkedSetting(*this, "stepOffset", h, 0.0f)) return;
    stepOffset_ = h;
    settingsChanged();
}

void CharacterController::setSkinWidth(float w) {
    if (!checkedSetting(*this, "skinWidth", w, 0.0f)) return;
    skinWidth_ = w;
    settingsChanged();
}

void CharacterController::setMinMoveDistance(float d) {
    if (!checkedSetting(*this, "minMoveDistance", d, 0.0f)) return;
    minMoveDistance_ = d;
    settingsChanged();
}

void CharacterController::settingsChanged() { shapeChanged(); }

// Only the capsule's dimensions and centre follow the object's scale; skin width, slope limit,
// step offset and minimum move distance pass through unchanged. At scale (2, 3, 1) the default
// height 2 becomes 6 and radius 0.5 becomes 1, but the step offset stays 0.3.
physics::CharacterSettings CharacterController::settingsFor(Vector3 lossyScale) const {
    const Vector3 s = absolute(lossyScale);
    physics::CharacterSettings c;
    c.height = height_ * s.y;
    c.radius = radius_ * std::max(s.x, s.z);
    c.centre = toPhysics(Vector3::scale(center_, lossyScale));
    c.skinWidth = skinWidth_;
    c.slopeLimit = slopeLimit_;
    c.stepOffset = stepOffset_;
    c.minMoveDistance = minMoveDistance_;
    return c;
}

physics::Shape CharacterController::shapeFor(Vector3 lossyScale) const {
    // Going through settingsFor() keeps the collision shape and the movement settings at the same
    // dimensions.
    const physics::CharacterSettings c = settingsFor(lossyScale);
    return physics::Shape::capsule(c.radius, c.height, c.centre);
}

std::uint8_t CharacterController::move(Vector3 motion) {
    PhysicsSystem* s = PhysicsSystem::find();
    if (!s || !isInPhysicsWorld()) {
        Console::error("CharacterController.move called on inactive controller '" + sceneObject().path() + "'");
        return CollisionFlags::None;
    }
    return s->moveController(*this, motion, Time::deltaTime());
}

bool CharacterController::simpleMove(Vector3 speed) {
    const float dt = Time::deltaTime();
    // The reset comes before gravity is added, so a grounded controller still presses down a
    // little and can touch the floor again. With gravity -9.81 and a 0.02 s frame, the speed
    // becomes -0.1962 and the step about -0.0039 units.
    if (isGrounded()) fallSpeed_ = 0.0f;
    const PhysicsSystem* s = PhysicsSystem::find();
    fallSpeed_ += (s ? s->gravity().y : -9.81f) * dt;
    move(Vector3(speed.x, fallSpeed_, speed.z) * dt);
    // Asked again after the move, so the answer describes this landing and not the state that
    // reset the falling speed.
    return isGrounded();
}

Vector3 CharacterController::velocity() const {
    const PhysicsSystem* s = PhysicsSystem::find();
    // Outside the physics world there is no body to ask, so the velocity reads as zero.
    return s && isInPhysicsWorld() ? fromPhysics(s->world().velocity(physicsBody())) : Vector3{};
}

bool CharacterController::isGrounded() const {
    const PhysicsSystem* s = PhysicsSystem::find();
    return s && isInPhysicsWorld() && s->world().isGrounded(physicsBody());
}

std::uint8_t CharacterController::collisionFlags() const {
    const PhysicsSystem* s = PhysicsSystem::find();
    return s && isInPhysicsWorld() ? s->world().collisionFlags(physicsBody()) : CollisionFlags::None;
}

} // namespace engine
