/*
 * Trails a target from behind, once per late update. The target's flattened heading drives a
 * smoothed yaw kept between frames, the yaw places the camera, and the camera then turns to look
 * at the target. Enabling requests one unsmoothed update.
 */
#include "packages/vehicle/VehicleCamera.h"

#include "engine/data/Reflection.h"

#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"

#include <cmath>

namespace packages {

using engine::Quaternion;
using engine::Vector3;

void VehicleCamera::describe(engine::TypeBuilder<VehicleCamera>& t) {
    t.field("target", &VehicleCamera::target)
        .field("distance", &VehicleCamera::distance)
        .field("height", &VehicleCamera::height)
        .field("lookHeight", &VehicleCamera::lookHeight)
        .field("followSpeed", &VehicleCamera::followSpeed)
        .field("turnSpeed", &VehicleCamera::turnSpeed);
}

void VehicleCamera::onEnable() { snap_ = true; }

void VehicleCamera::lateUpdate() {
    follow(engine::Time::deltaTime(), snap_);
    snap_ = false;
}

void VehicleCamera::follow(float dt, bool snap) {
    const engine::Transform* car = target.get();
    if (!car) return;
    Vector3 heading = car->forward();
    heading.y = 0.0f;
    // A target pointing straight up or down has no usable heading, so the last yaw stays.
    if (heading.sqrMagnitude() > 1e-6f) {
        const float wanted = std::atan2(heading.x, heading.z) * engine::mathf::rad2Deg;
        yaw_ = snap ? wanted : engine::mathf::lerpAngle(yaw_, wanted, turnSpeed * dt);
    }
    const Vector3 behind = Quaternion::euler(0.0f, yaw_, 0.0f) * Vector3::back();
    const Vector3 wantedPosition = car->position() + behind * distance + Vector3::up() * height;
    engine::Transform& self = transform();
    // At followSpeed 8, a 0.02 s frame closes 16% of the gap; the clamp keeps long frames from
    // overshooting.
    self.setPosition(snap ? wantedPosition
                          : Vector3::lerp(self.position(), wantedPosition, engine::mathf::clamp01(followSpeed * dt)));
    self.lookAt(car->position() + Vector3::up() * lookHeight);
}

} // namespace packages
