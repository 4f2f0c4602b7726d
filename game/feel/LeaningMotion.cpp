/*
 * Turns the animator's lean input into spring targets through the equipped weapon's lean curves.
 * Each Tick picks a curve set and aims both springs. The getters then advance those springs with
 * the settings of the set Tick stored, so Tick has to come first.
 */
#include "game/feel/LeaningMotion.h"

#include "engine/anim/Animator.h"
#include "engine/data/Reflection.h"
#include "game/feel/CurvesMotionTargets.h"
#include "game/feel/LeaningData.h"
#include "game/feel/MotionRig.h"
#include "game/shooter/AHashes.h"
#include "game/shooter/CharacterBehaviour.h"

namespace game {

using engine::Vector3;

void LeaningMotion::describe(engine::TypeBuilder<LeaningMotion>& t) {
    t.base<Motion>()
        .field("inventoryBehaviour", &LeaningMotion::inventoryBehaviour)
        .field("characterBehaviour", &LeaningMotion::characterBehaviour)
        .field("characterAnimator", &LeaningMotion::characterAnimator)
        .field("motionType", &LeaningMotion::motionType);
}

void LeaningMotion::Tick() {
    if (!inventoryBehaviour || !characterBehaviour || !characterAnimator) return reportMissing();
    const ItemAnimationDataBehaviour* data = motion::itemAnimationData(*inventoryBehaviour);
    const LeaningData* leaning = data ? data->GetLeaningData().get() : nullptr;
    // Without lean data, leaningCurves and both spring targets keep their values from the last
    // complete tick.
    if (!leaning) return;
    leaningCurves = leaning->GetCurves(motionType, characterBehaviour->IsAiming());
    const ACurves* curves = leaningCurves.get();
    const float v = characterAnimator->getFloat(AHashes::Get().LeaningInput);
    // The null checks keep the multipliers from being read through a missing set; aimAt still
    // runs, with 0 for both.
    motion::aimAt(springLocation, springRotation, curves, v, curves ? curves->locationMultiplier : 0.0f,
                  curves ? curves->rotationMultiplier : 0.0f);
}

Vector3 LeaningMotion::GetLocation() { return evaluate(springLocation, motion::locationSettings(leaningCurves.get())); }

Vector3 LeaningMotion::GetEulerAngles() {
    return evaluate(springRotation, motion::rotationSettings(leaningCurves.get()));
}

} // namespace game
