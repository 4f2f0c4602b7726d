/*
 * Connects a motion to its applier on creation and logs missing references for the derived
 * motions.
 */
#include "game/feel/Motion.h"

#include "engine/data/Reflection.h"
#include "engine/scene/SceneObject.h"
#include "game/feel/MotionApplier.h"
#include "game/shooter/Log.h"

namespace game {

void Motion::describe(engine::TypeBuilder<Motion>& t) {
    t.field("alpha", &Motion::alpha).field("motionApplier", &Motion::motionApplier).readOnly("Alpha", &Motion::Alpha);
}

void Motion::awake() {
    if (!motionApplier) motionApplier = sceneObject().getComponent<MotionApplier>();
    // Subscribing twice would tick and sum the motion twice a frame, so awake must run once.
    if (MotionApplier* applier = motionApplier.get()) applier->Subscribe(*this);
}

void Motion::reportMissing() const { Log::ReferenceError(*this, sceneObject()); }

} // namespace game
