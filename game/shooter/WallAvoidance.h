#pragma once

#include "engine/core/Ref.h"
#include "engine/data/LayerMask.h"
#include "engine/data/Describe.h"

namespace game {

// Tells whether there is a wall right in front of the view (a sphere swept forward from the
// camera), so that the weapon can be lowered near obstacles.
class WallAvoidance : public engine::Behaviour {
public:
    engine::Ref<engine::Transform> playerCamera;
    float distance = 1.0f;
    float radius = 0.5f;
    engine::LayerMask layerMask{0};
    bool hasWall = false;

    bool HasWall() const { return hasWall; }

    // Every frame.
    void update() override;

    static void describe(engine::TypeBuilder<WallAvoidance>& t);
};

} // namespace game
