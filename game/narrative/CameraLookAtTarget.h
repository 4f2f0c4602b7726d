#pragma once

#include "engine/data/Describe.h"

namespace game {

// Keeps its own transform turned towards `target` (world up) every frame while enabled.
class CameraLookAtTarget : public engine::Behaviour {
public:
    engine::Ref<engine::Transform> target;

    static void describe(engine::TypeBuilder<CameraLookAtTarget>& t);

    // Every frame.
    void update() override;
};

} // namespace game
