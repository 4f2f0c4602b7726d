/*
 * Recomputes the full rotation on each update without smoothing, so a changed target snaps the
 * view at the next update.
 */
#include "game/narrative/CameraLookAtTarget.h"

#include "engine/data/Reflection.h"

namespace game {

void CameraLookAtTarget::describe(engine::TypeBuilder<CameraLookAtTarget>& t) {
    t.field("target", &CameraLookAtTarget::target);
}

void CameraLookAtTarget::update() {
    // With no target nothing turns.
    if (engine::Transform* aim = target.get()) transform().lookAt(*aim, engine::Vector3::up());
}

} // namespace game
