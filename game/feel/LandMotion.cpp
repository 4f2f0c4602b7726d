/*
 * Plays the stance's landing curves through two springs, timed from the last touchdown. Tick
 * records that moment and sets new targets on each complete pass, in the air as well, and the
 * getters evaluate the springs with the settings of the set it chose.
 */
#include "game/feel/LandMotion.h"

#include "engine/anim/Animator.h"
#include "engine/data/Reflection.h"
#include "engine/time/Time.h"
#include "game/feel/CurvesMotionTargets.h"
#include "game/feel/Feel.h"
#include "game/feel/FeelManager.h"
#include "game/feel/FeelPreset.h"
#include "game/shooter/MovementBehaviour.h"

namespace game {

using engine::Vector3;

void LandMotion::describe(engine::TypeBuilder<LandMotion>& t) {
    t.base<Motion>()
        .field("feelManager", &LandMotion::feelManager)
        .field("movementBehaviour", &LandMotion::movementBehaviour)
        .field("characterAnimator", &LandMotion::characterAnimator)
        .field("motionType", &LandMotion::motionType)
        .field("landingTime", &LandMotion::landingTime);
}

void LandMotion::Tick() {
    const FeelPreset* preset = feelManager ? feelManager->Preset().get() : nullptr;
    const Feel* feel = preset ? preset->GetFeel(motionType).get() : nullptr;
    if (!movementBehaviour || !characterAnimator || !feel) return reportMissing();
    const MovementBehaviour& movement = *movementBehaviour;
    const float now = engine::Time::time();
    // Holds only on the change from air to ground. A landing at 10.0 s reads the curves at 0, and
    // at 10.25 s they are read at 0.25.
    if (movement.IsGrounded() && !movement.WasGrounded()) landingTime = now;
    // Looked up again at each Tick, so a change of stance after landing swaps the curves but keeps
    // the elapsed time.
    playedCurves = feel->GetState(*characterAnimator).landingCurves;
    motion::aimAt(springLocation, springRotation, playedCurves.get(), now - landingTime);
}

Vector3 LandMotion::GetLocation() { return evaluate(springLocation, motion::locationSettings(playedCurves.get())); }

Vector3 LandMotion::GetEulerAngles() { return evaluate(springRotation, motion::rotationSettings(playedCurves.get())); }

} // namespace game
