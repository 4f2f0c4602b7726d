/*
 * Drives a pivot from the equipped weapon's recoil curves. Tick picks the aiming or standing set
 * with its multiplier and aims both springs. The getters advance them with the settings of the
 * stored set, so the pivot follows a new shot count smoothly instead of jumping.
 */
#include "game/feel/RecoilMotion.h"

#include "engine/data/Reflection.h"
#include "game/feel/CurvesMotionTargets.h"
#include "game/feel/MotionRig.h"
#include "game/feel/RecoilData.h"
#include "game/shooter/CharacterBehaviour.h"

namespace game {

using engine::Vector3;

void RecoilMotion::describe(engine::TypeBuilder<RecoilMotion>& t) {
    t.base<Motion>()
        .field("inventoryBehaviour", &RecoilMotion::inventoryBehaviour)
        .field("characterBehaviour", &RecoilMotion::characterBehaviour)
        .field("motionType", &RecoilMotion::motionType);
}

void RecoilMotion::Tick() {
    if (!inventoryBehaviour || !characterBehaviour) return reportMissing();
    const ItemAnimationDataBehaviour* data = motion::itemAnimationData(*inventoryBehaviour);
    const RecoilData* recoil = data ? data->GetRecoilData(motionType).get() : nullptr;
    if (!recoil) return;
    const CharacterBehaviour& character = *characterBehaviour;
    // Curve time is the shot count of the burst, not seconds.
    const float shots = static_cast<float>(character.GetShotsFired());
    // Read once, so the curve set and its multiplier come from the same stance.
    const bool aiming = character.IsAiming();
    recoilCurves = aiming ? recoil->aimingState : recoil->standingState;
    const float m = aiming ? recoil->aimingStateMultiplier : recoil->standingStateMultiplier;
    const ACurves* curves = recoilCurves.get();
    // The stance multiplier scales the set's own: 0.5 with a location multiplier of 2 passes 1 to
    // aimAt. A missing set passes 0 for both.
    motion::aimAt(recoilSpringLocation, recoilSpringRotation, curves, shots, curves ? m * curves->locationMultiplier : 0.0f,
                  curves ? m * curves->rotationMultiplier : 0.0f);
}

Vector3 RecoilMotion::GetLocation() {
    return evaluate(recoilSpringLocation, motion::locationSettings(recoilCurves.get()));
}

Vector3 RecoilMotion::GetEulerAngles() {
    return evaluate(recoilSpringRotation, motion::rotationSettings(recoilCurves.get()));
}

} // namespace game
