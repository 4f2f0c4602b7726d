/*
 * Steers a location spring and a rotation spring by whether the body is off the ground. Tick
 * chooses the curve set and moves the springs' targets, then GetLocation and GetEulerAngles
 * evaluate the springs with the settings of that same set. playedCurves links the two halves, so
 * Tick has to run before the getters if they are to follow the current target.
 */
#include "game/feel/JumpMotion.h"

#include "engine/anim/Animator.h"
#include "engine/data/Reflection.h"
#include "engine/time/Time.h"
#include "game/feel/CurvesMotionTargets.h"
#include "game/feel/Feel.h"
#include "game/feel/FeelManager.h"
#include "game/feel/FeelPreset.h"
#include "game/shooter/MovementBehaviour.h"

#include <algorithm>

namespace game {

using engine::Vector3;

void JumpMotion::describe(engine::TypeBuilder<JumpMotion>& t) {
    t.base<Motion>()
        .field("feelManager", &JumpMotion::feelManager)
        .field("movementBehaviour", &JumpMotion::movementBehaviour)
        .field("characterAnimator", &JumpMotion::characterAnimator)
        .field("motionType", &JumpMotion::motionType);
}

namespace {

// When the last key of any of the set's curves lies (0 without curves).
float lastKeyTime(const ACurves* curves) {
    // The longest curve decides: last keys at 0.4 and 0.6 give 0.6, so no curve is cut short.
    float d = 0.0f;
    if (!curves) return d;
    for (const auto& c : curves->locationCurves) d = std::max(d, c.lastKeyTime());
    for (const auto& c : curves->rotationCurves) d = std::max(d, c.lastKeyTime());
    return d;
}

} // namespace

void JumpMotion::Tick() {
    const FeelPreset* preset = feelManager ? feelManager->Preset().get() : nullptr;
    // A gap anywhere in this chain leaves feel null, and Tick then ends in reportMissing with the
    // targets as they were.
    const Feel* feel = preset ? preset->GetFeel(motionType).get() : nullptr;
    if (!movementBehaviour || !characterAnimator || !feel) return reportMissing();
    const FeelState& state = feel->GetState(*characterAnimator);
    const MovementBehaviour& movement = *movementBehaviour;
    if (movement.IsGrounded()) {
        // The springs go back to rest with the settings of the curves played last.
        springLocation.UpdateEndValue({});
        springRotation.UpdateEndValue({});
        return;
    }
    float t = engine::Time::time() - movement.GetLastJumpTime();
    if (movement.IsJumping()) {
        // With a last key at 0.6, a time of 0.7 plays the falling curves at 0.1. Without jumping
        // curves d is 0, and falling starts at once.
        const float d = lastKeyTime(state.jumpingCurves.get());
        if (t >= d) {
            playedCurves = state.fallingCurves;
            t -= d;
        } else {
            playedCurves = state.jumpingCurves;
        }
    } else {
        playedCurves = state.fallingCurves;
    }
    motion::aimAt(springLocation, springRotation, playedCurves.get(), t);
}

// Until the first Tick off the ground playedCurves is empty, and evaluate gets null settings.
Vector3 JumpMotion::GetLocation() { return evaluate(springLocation, motion::locationSettings(playedCurves.get())); }

Vector3 JumpMotion::GetEulerAngles() { return evaluate(springRotation, motion::rotationSettings(playedCurves.get())); }

} // namespace game
