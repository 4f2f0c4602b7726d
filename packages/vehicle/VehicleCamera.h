#pragma once

#include "engine/core/Ref.h"
#include "engine/data/Describe.h"
#include "engine/scene/Behaviour.h"

namespace engine {
class Transform;
} // namespace engine

namespace packages {

// The jeep's chase camera: stays `distance` behind and `height` above the target, swinging round
// behind it as it turns, and looks at a point `lookHeight` above it. It follows after every frame
// update (the car has moved by then) and snaps into place when switched on.
class VehicleCamera : public engine::Behaviour {
public:
    engine::Ref<engine::Transform> target;
    float distance = 7.5f;
    float height = 3.0f;
    float lookHeight = 1.2f;
    float followSpeed = 8.0f;  // how quickly the position catches up (per second)
    float turnSpeed = 3.0f;    // how quickly it swings behind a turning car (per second)

    void onEnable() override;
    void lateUpdate() override;

    static void describe(engine::TypeBuilder<VehicleCamera>& t);

private:
    void follow(float dt, bool snap);
    float yaw_ = 0.0f;
    bool snap_ = true;
};

} // namespace packages
