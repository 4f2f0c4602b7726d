#pragma once

#include "engine/data/Describe.h"
#include "engine/input/CallbackContext.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/RaycastVehicle.h"
#include "engine/scene/Behaviour.h"
#include "packages/vehicle/VehicleWheel.h"

#include <memory>
#include <vector>

namespace engine {
class Collider;
} // namespace engine

namespace packages {

// Drives the jeep: a dynamic rigid body on its own scene object held up by ray-cast wheel
// suspensions (the physics module's RaycastVehicle). Throttle pushes the driven wheels; brake
// slows the car and, once it has (nearly) stopped, backs it up; the handbrake locks the rear
// wheels; steering turns the steered wheels, less at speed. Every fixed step, before the
// simulation; the wheel visuals follow after every frame update.
//
// Input comes through an InputRouter's routes from the vehicle's input-action asset: OnThrottle,
// OnBrake (values 0..1), OnSteer (-1 left .. 1 right) and OnHandbrake (held); the keyboard, a
// gamepad's triggers and stick and the touch canvas's accelerate and brake buttons and steering
// pad all bind there. Releasing every input lets the car roll to a stop.
class VehicleController : public engine::Behaviour {
public:
    std::vector<VehicleWheel> wheels;
    float maxEngineForce = 3000.0f;    // newtons per driven wheel at full throttle
    float maxBrakeForce = 80.0f;       // per wheel at full brake
    float handbrakeForce = 200.0f;     // per rear wheel
    float rollingBrake = 12.0f;        // per wheel with no throttle: the car rolls to a stop
    float reverseDelay = 0.4f;         // seconds at a standstill with brake held before backing up
    float topSpeed = 28.0f;            // units per second forward; the engine stops pushing above it
    float reverseSpeed = 7.0f;         // units per second backward
    float maxSteerAngle = 32.0f;       // degrees
    float steerAngleAtTopSpeed = 10.0f; // degrees: steering narrows with speed
    float steerSpeed = 120.0f;         // degrees per second toward the wanted angle
    float suspensionStiffness = 40.0f;
    float suspensionCompression = 4.4f;
    float suspensionDamping = 2.3f;
    float maxSuspensionTravel = 0.3f;
    float frictionSlip = 2.2f;
    float rollInfluence = 0.05f;

    // --- input routes ---
    void OnThrottle(const engine::CallbackContext& context);
    void OnBrake(const engine::CallbackContext& context);
    void OnSteer(const engine::CallbackContext& context);
    void OnHandbrake(const engine::CallbackContext& context);

    // --- state ---
    // The inputs as last given.
    float throttle() const { return throttle_; }
    float brake() const { return brake_; }
    float steer() const { return steer_; }
    // Signed forward speed, units per second.
    float speed() const { return speed_; }
    float steerAngle() const { return steerAngle_; }
    // Degrees clockwise from +z seen from above (-180..180).
    float heading() const;
    int wheelsOnGround() const { return wheelsOnGround_; }
    bool isReversing() const { return reversing_; }

    void start() override;
    void fixedUpdate() override;
    void lateUpdate() override;
    void onDisable() override;

    static void describe(engine::TypeBuilder<VehicleController>& t);

private:
    bool ensureVehicle();
    void drive(float dt);

    // Where each wheel sat relative to this object after the last step.
    struct WheelPose {
        engine::Vector3 position;
        engine::Quaternion rotation;
    };

    std::unique_ptr<engine::physics::RaycastVehicle> vehicle_;
    std::vector<WheelPose> poses_;
    engine::Ref<engine::Collider> chassisCollider_;
    float throttle_ = 0.0f, brake_ = 0.0f, steer_ = 0.0f;
    bool handbrake_ = false;
    float steerAngle_ = 0.0f;
    float speed_ = 0.0f;
    int wheelsOnGround_ = 0;
    bool reversing_ = false;
    float stoppedBraking_ = 0.0f; // seconds at a standstill with brake held
};

} // namespace packages
