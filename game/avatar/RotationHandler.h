#pragma once

#include "engine/data/Reflection.h"
#include "engine/math/Vector3.h"

namespace game {

// Constant spinning about the object's own axes (fans, pickups), every frame while isToRotate.
class RotationHandler : public engine::Behaviour {
public:
    bool isToRotate = true;
    engine::Vector3 rotationAxis{0.0f, 1.0f, 0.0f};
    float speed = 8.0f; // degrees per second per axis unit

    static void describe(engine::TypeBuilder<RotationHandler>& t) {
        t.field("isToRotate", &RotationHandler::isToRotate)
            .field("rotationAxis", &RotationHandler::rotationAxis)
            .field("speed", &RotationHandler::speed);
    }

    // Every frame.
    void update() override;
};

} // namespace game
