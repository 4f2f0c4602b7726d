/*
 * Springs the pivot between rest and the equipped weapon's lowered offsets. Tick stores the
 * weapon's lowered pose and sets both targets. The getters take their spring settings from that
 * stored pose, so Tick comes first.
 */
#include "game/feel/LoweredMotion.h"

#include "engine/data/Reflection.h"
#include "game/feel/LowerData.h"
#include "game/feel/MotionRig.h"
#include "game/shooter/CharacterBehaviour.h"
#include "game/shooter/LowerWeapon.h"
#include "game/shooter/Log.h"

namespace game {

using engine::Vector3;

void LoweredMotion::describe(engine::TypeBuilder<LoweredMotion>& t) {
    t.base<Motion>()
        .field("lowerWeapon", &LoweredMotion::lowerWeapon)
        .field("characterBehaviour", &LoweredMotion::characterBehaviour)
        .field("inventoryBehaviour", &LoweredMotion::inventoryBehaviour);
}

void LoweredMotion::Tick() {
    if (!lowerWeapon || !characterBehaviour || !inventoryBehaviour) return reportMissing();
    const ItemAnimationDataBehaviour* data = motion::itemAnimationData(*inventoryBehaviour);
    // Leaves the previous tick's lowerData in place, whereas animation data without a lowered pose
    // clears it just below.
    if (!data) return;
    lowerData = data->GetLowerData();
    const LowerData* lower = lowerData.get();
    if (!lower) return;
    const bool lowered = lowerWeapon->IsLowered();
    // Raising is a target of zero rather than a reset, so the spring eases back from wherever it
    // is.
    loweredSpringLocation.UpdateEndValue(lowered ? lower->locationOffset : Vector3{});
    loweredSpringRotation.UpdateEndValue(lowered ? lower->rotationOffset : Vector3{});
}

// Unlike the other motions, a missing lowered pose is reported when the springs are read.
Vector3 LoweredMotion::evaluateLowered(Spring& spring) {
    const LowerData* lower = lowerData.get();
    if (!lower) Log::ReferenceError(*this, sceneObject());
    return evaluate(spring, lower ? &lower->interpolation : nullptr);
}

Vector3 LoweredMotion::GetLocation() { return evaluateLowered(loweredSpringLocation); }

Vector3 LoweredMotion::GetEulerAngles() { return evaluateLowered(loweredSpringRotation); }

} // namespace game
