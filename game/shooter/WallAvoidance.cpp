/*
 * Sweeps a sphere from the camera along its view each frame and stores in `hasWall` whether it
 * struck anything on the chosen layers, which HasWall() then reports.
 */
#include "game/shooter/WallAvoidance.h"

#include "engine/data/Reflection.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Transform.h"
#include "game/shooter/Log.h"

namespace game {

using engine::Vector3;

void WallAvoidance::describe(engine::TypeBuilder<WallAvoidance>& t) {
    t.field("playerCamera", &WallAvoidance::playerCamera)
        .field("distance", &WallAvoidance::distance)
        .field("radius", &WallAvoidance::radius)
        .field("layerMask", &WallAvoidance::layerMask)
        .field("hasWall", &WallAvoidance::hasWall);
}

void WallAvoidance::update() {
    const engine::Transform* camera = playerCamera.get();
    // With no camera the frame ends here, and `hasWall` keeps its previous value.
    if (!camera) {
        Log::ReferenceError(*this);
        return;
    }
    const Vector3 forward = camera->forward();
    // A forward vector too short to normalise becomes zero instead of being divided by a tiny
    // length.
    const Vector3 direction = forward.magnitude() < 0.00001f ? Vector3::zero() : forward.normalized();
    engine::RaycastHit hit;
    hasWall = engine::Physics::sphereCast(camera->position(), radius, direction, hit, distance, layerMask);
}

} // namespace game
