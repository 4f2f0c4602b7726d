/*
 * Drives a raycast vehicle from input callbacks. The handlers only store pedal, steering and
 * handbrake values; the fixed update makes sure a vehicle sits on the current chassis body, turns
 * the stored values into engine force, brake and steering per wheel, and steps the simulation. The
 * resulting wheel poses are kept relative to this transform, and the late update places the wheel
 * visuals from them. The wheel list, the simulated wheels and the stored poses share one index, so
 * the list must keep its size and order once the vehicle is built.
 */
#include "packages/vehicle/VehicleController.h"

#include "engine/data/Reflection.h"

#include "engine/math/Mathf.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/RaycastVehicle.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"

#include <algorithm>
#include <cmath>

namespace packages {

using engine::Quaternion;
using engine::Vector3;
namespace physics = engine::physics;

namespace {

Vector3 toEngine(physics::Vec3 v) { return {v.x, v.y, v.z}; }
physics::Vec3 toPhysics(Vector3 v) { return {v.x, v.y, v.z}; }
Quaternion toEngine(physics::Quat q) { return {q.x, q.y, q.z, q.w}; }

// The collider whose body the simulation drives for this object's rigid body (searched only when
// the one found before no longer drives it).
physics::BodyId chassisOf(engine::SceneObject& object, physics::PhysicsWorld& world, engine::Ref<engine::Collider>& found) {
    // A collider qualifies only while it belongs to this rigid body, is in the physics world and
    // has a dynamic body.
    auto drives = [&world](const engine::Collider* c, const engine::Rigidbody* body) {
        return c && c->attachedRigidbody() == body && c->isInPhysicsWorld() &&
               world.bodyType(c->physicsBody()) == physics::BodyType::Dynamic;
    };
    engine::Rigidbody* body = object.getComponent<engine::Rigidbody>();
    if (!body || !body->isActiveAndEnabled()) return {};
    if (drives(found.get(), body)) return found->physicsBody();
    found.reset();
    for (engine::Collider* c : object.getComponentsInChildren<engine::Collider>(false)) {
        if (!drives(c, body)) continue;
        found = c;
        return c->physicsBody();
    }
    return {};
}

} // namespace

void VehicleController::describe(engine::TypeBuilder<VehicleController>& t) {
    t.field("wheels", &VehicleController::wheels)
        .field("maxEngineForce", &VehicleController::maxEngineForce)
        .field("maxBrakeForce", &VehicleController::maxBrakeForce)
        .field("handbrakeForce", &VehicleController::handbrakeForce)
        .field("rollingBrake", &VehicleController::rollingBrake)
        .field("topSpeed", &VehicleController::topSpeed)
        .field("reverseSpeed", &VehicleController::reverseSpeed)
        .field("reverseDelay", &VehicleController::reverseDelay)
        .field("maxSteerAngle", &VehicleController::maxSteerAngle)
        .field("steerAngleAtTopSpeed", &VehicleController::steerAngleAtTopSpeed)
        .field("steerSpeed", &VehicleController::steerSpeed)
        .field("suspensionStiffness", &VehicleController::suspensionStiffness)
        .field("suspensionCompression", &VehicleController::suspensionCompression)
        .field("suspensionDamping", &VehicleController::suspensionDamping)
        .field("maxSuspensionTravel", &VehicleController::maxSuspensionTravel)
        .field("frictionSlip", &VehicleController::frictionSlip)
        .field("rollInfluence", &VehicleController::rollInfluence)
        .readOnly("throttle", &VehicleController::throttle)
        .readOnly("brake", &VehicleController::brake)
        .readOnly("steer", &VehicleController::steer)
        .readOnly("speed", &VehicleController::speed)
        .readOnly("steerAngle", &VehicleController::steerAngle)
        .readOnly("heading", &VehicleController::heading)
        .readOnly("wheelsOnGround", &VehicleController::wheelsOnGround)
        .readOnly("reversing", &VehicleController::isReversing)
        .method("OnThrottle", &VehicleController::OnThrottle)
        .method("OnBrake", &VehicleController::OnBrake)
        .method("OnSteer", &VehicleController::OnSteer)
        .method("OnHandbrake", &VehicleController::OnHandbrake);
}

// A canceled action stores exactly 0, which drive() relies on to tell a released pedal.
void VehicleController::OnThrottle(const engine::CallbackContext& context) {
    throttle_ = context.canceled() ? 0.0f : engine::mathf::clamp01(context.readValue<float>());
}

void VehicleController::OnBrake(const engine::CallbackContext& context) {
    brake_ = context.canceled() ? 0.0f : engine::mathf::clamp01(context.readValue<float>());
}

void VehicleController::OnSteer(const engine::CallbackContext& context) {
    steer_ = context.canceled() ? 0.0f : engine::mathf::clamp(context.readValue<float>(), -1.0f, 1.0f);
}

void VehicleController::OnHandbrake(const engine::CallbackContext& context) { handbrake_ = !context.canceled(); }

void VehicleController::start() { ensureVehicle(); }

// Builds the vehicle on the first call that finds a chassis; false means there is none to drive.
// Later calls only rebind it to a changed chassis body, so the suspension, friction and wheel
// values copied here are not read again, while force, speed and steering limits are read at every
// step.
bool VehicleController::ensureVehicle() {
    physics::PhysicsWorld& world = engine::PhysicsSystem::get().world();
    const physics::BodyId chassis = chassisOf(sceneObject(), world, chassisCollider_);
    if (chassis.isNull()) return false;
    if (vehicle_) {
        if (vehicle_->chassis() != chassis) vehicle_->setChassis(chassis);
        return true;
    }
    // The wheels are authored in this object's space; the vehicle wants them in the chassis body's.
    const physics::Pose body = world.pose(chassis);
    const Quaternion toBody = Quaternion::inverse(toEngine(body.rotation));
    physics::VehicleDesc desc;
    desc.suspensionStiffness = suspensionStiffness;
    desc.suspensionCompression = suspensionCompression;
    desc.suspensionDamping = suspensionDamping;
    desc.maxSuspensionTravel = maxSuspensionTravel;
    desc.frictionSlip = frictionSlip;
    desc.rollInfluence = rollInfluence;
    for (const VehicleWheel& w : wheels) {
        // With an unrotated body at (10, 1, 0), a wheel at world (11, 0.5, 2) becomes (1, -0.5,
        // 2).
        const Vector3 at = toBody * (transform().transformPoint(w.position) - toEngine(body.position));
        desc.wheels.push_back({toPhysics(at), w.radius, w.suspensionRestLength, w.steer});
    }
    vehicle_ = std::make_unique<physics::RaycastVehicle>(world, chassis, desc);
    return true;
}

void VehicleController::fixedUpdate() {
    if (!ensureVehicle()) return;
    drive(engine::Time::fixedDeltaTime());
}

void VehicleController::drive(float dt) {
    speed_ = vehicle_->forwardSpeed();
    // Brake held at (nearly) a standstill for a moment backs the car up; throttle ends that.
    const bool standing = brake_ > 0.0f && std::fabs(speed_) < 0.5f;
    // Any step without braking at a standstill restarts the wait, so reverseDelay must pass in one
    // unbroken stretch.
    stoppedBraking_ = standing ? stoppedBraking_ + dt : 0.0f;
    // Throttle wins over a held brake. Holding the brake while backing up keeps reversing on;
    // after its release, reversing ends once the backward speed is 0.1 or less.
    if (throttle_ > 0.0f) reversing_ = false;
    else if (stoppedBraking_ >= reverseDelay) reversing_ = true;
    else if (brake_ == 0.0f) reversing_ = reversing_ && speed_ < -0.1f;

    float engineForce = 0.0f, brakeForce = 0.0f;
    if (reversing_) {
        // In reverse the brake pedal acts as the accelerator, so brakeForce stays 0; at the
        // reverse limit the push just stops.
        engineForce = speed_ > -reverseSpeed ? -brake_ * maxEngineForce : 0.0f;
    } else {
        engineForce = speed_ < topSpeed ? throttle_ * maxEngineForce : 0.0f;
        brakeForce = brake_ * maxBrakeForce;
    }
    // Coasting in either direction gets the rolling brake, as neither pedal is pressed.
    if (throttle_ == 0.0f && brake_ == 0.0f) brakeForce = rollingBrake;

    const float atSpeed = engine::mathf::clamp01(std::fabs(speed_) / std::max(topSpeed, 0.01f));
    // The steering range changes linearly with speed: with limits of 30 and 10 degrees, half of
    // topSpeed allows 30 + (10 - 30) * 0.5 = 20.
    const float widest = maxSteerAngle + (steerAngleAtTopSpeed - maxSteerAngle) * atSpeed;
    steerAngle_ = engine::mathf::moveTowards(steerAngle_, steer_ * widest, steerSpeed * dt);

    for (int i = 0; i < vehicle_->wheelCount(); ++i) {
        const VehicleWheel& w = wheels[static_cast<std::size_t>(i)];
        vehicle_->setEngineForce(i, w.drive ? engineForce : 0.0f);
        // The handbrake acts on the unsteered wheels only, and taking the larger force keeps it
        // from weakening a harder pedal brake.
        vehicle_->setBrake(i, handbrake_ && !w.steer ? std::max(brakeForce, handbrakeForce) : brakeForce);
        vehicle_->setSteering(i, w.steer ? steerAngle_ * engine::mathf::deg2Rad : 0.0f);
    }
    // When the step reports false, the previous wheel poses and ground count stay in use.
    if (!vehicle_->step(dt)) return;
    wheelsOnGround_ = 0;
    const engine::Transform& t = transform();
    const Quaternion toLocal = Quaternion::inverse(t.rotation());
    poses_.resize(wheels.size());
    for (int i = 0; i < vehicle_->wheelCount(); ++i) {
        const physics::WheelState& s = vehicle_->wheel(i);
        if (s.inContact) ++wheelsOnGround_;
        WheelPose& p = poses_[static_cast<std::size_t>(i)];
        // Kept relative to the transform, so the visuals can follow it in frames between physics
        // steps.
        p.position = toLocal * (toEngine(s.pose.position) - t.position());
        p.rotation = toLocal * toEngine(s.pose.rotation);
    }
}

// Degrees from +z toward +x, within -180..180: facing +x gives 90.
float VehicleController::heading() const {
    const Vector3 f = transform().forward();
    return std::atan2(f.x, f.z) * engine::mathf::rad2Deg;
}

// Reverses the conversion made in drive(), using the transform's current pose. Until a step has
// succeeded there are no poses, and the visuals stay where they are.
void VehicleController::lateUpdate() {
    const engine::Transform& t = transform();
    for (std::size_t i = 0; i < wheels.size() && i < poses_.size(); ++i) {
        engine::Transform* visual = wheels[i].visual.get();
        if (!visual) continue;
        visual->setPositionAndRotation(t.position() + t.rotation() * poses_[i].position,
                                       t.rotation() * poses_[i].rotation);
    }
}

// Clears held input, so a pedal pressed at this moment does not drive the car when it is enabled
// again. The vehicle itself is kept and reused.
void VehicleController::onDisable() {
    throttle_ = brake_ = steer_ = 0.0f;
    handbrake_ = reversing_ = false;
    stoppedBraking_ = 0.0f;
}

} // namespace packages
