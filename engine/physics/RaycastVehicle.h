#pragma once

// A car on Bullet's ray-cast vehicle: a dynamic chassis body held up by one suspension ray per
// wheel. Each step casts the wheels' rays down from their connection points, springs and damps
// the chassis on the suspensions that touch the ground, and turns engine force, brakes and
// steering into impulses at the contacts (with sideways grip limited by frictionSlip, so a car
// taken into a corner too fast slides).
//
// Wheels are given in the chassis body's own frame (its origin, +x right, +y up, +z forward).
// The rays see every solid body but the chassis (triggers and character controllers do not hold
// a car up). A vehicle steps only when asked (step), before the world's step, so it never acts on
// a chassis that has gone: a chassis whose body was replaced (a new shape, re-enabled) is picked
// up again, and a vehicle whose chassis is gone, disabled or not dynamic does nothing.
//
// Main thread only.

#include "engine/physics/PhysicsTypes.h"

#include <memory>
#include <vector>

namespace engine::physics {

class PhysicsWorld;

struct WheelDesc {
    Vec3 connection;                  // where the suspension meets the chassis (chassis frame)
    float radius = 0.45f;
    float suspensionRestLength = 0.35f;
    bool front = false;               // front wheels take the steering angle
};

struct VehicleDesc {
    std::vector<WheelDesc> wheels;
    float suspensionStiffness = 30.0f;    // spring rate per unit of chassis mass
    float suspensionCompression = 4.4f;   // damping while the spring is compressing
    float suspensionDamping = 2.3f;       // damping while it is extending
    float maxSuspensionTravel = 0.3f;     // units
    float maxSuspensionForce = 60000.0f;  // newtons
    float frictionSlip = 2.0f;            // grip at the contact (larger holds the road better)
    float rollInfluence = 0.1f;           // 0: sideways grip cannot roll the chassis, 1: fully
};

struct WheelState {
    bool inContact = false;
    Vec3 contactPoint;      // where its ray met the ground (world)
    float suspensionLength = 0.0f;
    Pose pose;              // the wheel's centre and turn in the world (steer and spin included)
    float skid = 1.0f;      // 1: rolling, towards 0: sliding
};

class RaycastVehicle {
public:
    RaycastVehicle(PhysicsWorld& world, BodyId chassis, const VehicleDesc& desc);
    ~RaycastVehicle();
    RaycastVehicle(const RaycastVehicle&) = delete;
    RaycastVehicle& operator=(const RaycastVehicle&) = delete;

    BodyId chassis() const { return chassis_; }
    // The chassis to drive from now on (its wheels keep their settings).
    void setChassis(BodyId chassis);
    int wheelCount() const;

    // Per wheel, for the next step: engine force in newtons along the wheel's heading (negative
    // drives backwards), brake as an impulse limit (0 rolls freely), steering in radians (positive
    // turns toward +x, to the right).
    void setEngineForce(int wheel, float force);
    void setBrake(int wheel, float brake);
    void setSteering(int wheel, float radians);

    // One step of dt seconds: suspensions, then engine, brakes and grip. Returns whether the
    // chassis was there to act on.
    bool step(float dt);

    const WheelState& wheel(int index) const;
    // Signed speed along the chassis' forward axis, units per second.
    float forwardSpeed() const;

    struct Impl;

private:
    BodyId chassis_;
    std::unique_ptr<Impl> impl_;
};

} // namespace engine::physics
