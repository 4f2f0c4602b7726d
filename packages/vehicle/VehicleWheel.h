#pragma once

#include "engine/core/Ref.h"
#include "engine/data/TypeBuilder.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Transform.h"

namespace packages {

// One wheel of a VehicleController: where its suspension meets the body (in the vehicle's own
// space), its size, whether it steers and whether the engine drives it, and the object that
// shows it (posed every frame: steer, spin and suspension travel).
struct VehicleWheel {
    engine::Vector3 position;
    float radius = 0.45f;
    float suspensionRestLength = 0.35f;
    bool steer = false;
    bool drive = true;
    engine::Ref<engine::Transform> visual;

    static void describe(engine::TypeBuilder<VehicleWheel>& t) {
        t.field("position", &VehicleWheel::position)
            .field("radius", &VehicleWheel::radius)
            .field("suspensionRestLength", &VehicleWheel::suspensionRestLength)
            .field("steer", &VehicleWheel::steer)
            .field("drive", &VehicleWheel::drive)
            .field("visual", &VehicleWheel::visual);
    }
};

} // namespace packages
