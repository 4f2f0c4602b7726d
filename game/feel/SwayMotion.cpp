/*
 * Turns look and movement input into spring targets once per tick, and lets the two getters read
 * the springs' smoothed result. Tick also stores the current feel state, from which the getters
 * take their spring settings, so it should run before them in a frame. When Tick returns early the
 * springs keep their last target and go on chasing it.
 */
#include "game/feel/SwayMotion.h"

#include "engine/anim/Animator.h"
#include "engine/data/Reflection.h"
#include "game/feel/AnimationCurveUtilities.h"
#include "game/feel/Feel.h"
#include "game/feel/FeelManager.h"
#include "game/feel/FeelPreset.h"
#include "game/feel/MotionRig.h"
#include "game/feel/SwayData.h"
#include "game/feel/SwayType.h"
#include "game/shooter/CharacterBehaviour.h"

namespace game {

using engine::Vector2;
using engine::Vector3;

void SwayMotion::describe(engine::TypeBuilder<SwayMotion>& t) {
    t.base<Motion>()
        .field("feelManager", &SwayMotion::feelManager)
        .field("characterAnimator", &SwayMotion::characterAnimator)
        .field("inventoryBehaviour", &SwayMotion::inventoryBehaviour)
        .field("characterBehaviour", &SwayMotion::characterBehaviour)
        .field("motionType", &SwayMotion::motionType);
}

namespace {

// One direction's share: its curves at the input value times its multiplier.
Vector3 share(const std::vector<engine::AnimationCurve>& curves, float value, float multiplier) {
    return AnimationCurveUtilities::EvaluateCurves(curves, value) * multiplier;
}

} // namespace

void SwayMotion::Tick() {
    if (!feelManager || !characterBehaviour || !inventoryBehaviour || !characterAnimator) return reportMissing();
    const CharacterBehaviour& character = *characterBehaviour;
    const Vector2 look = motion::atMostUnit(character.GetInputLook());
    const Vector2 move = motion::atMostUnit(character.GetInputMovement());
    const FeelPreset* preset = feelManager->Preset().get();
    const Feel* feel = preset ? preset->GetFeel(motionType).get() : nullptr;
    if (!feel) return;
    // Stored before the scope and sway checks, so the getters use the new state's spring settings
    // even when the targets below are not updated.
    feelState = feel->GetState(*characterAnimator);
    const ScopeBehaviour* scope = motion::equippedScope(*inventoryBehaviour);
    const SwayData* sway = feelState.swayData.get();
    // Both responses are required: with only one of them authored, neither target changes.
    if (!scope || !sway || !sway->look || !sway->movement) return;
    const SwayDirection &lh = sway->look->horizontal, &lv = sway->look->vertical;
    const SwayDirection &mh = sway->movement->horizontal, &mv = sway->movement->vertical;
    const float k = scope->GetSwayMultiplier();
    // The four shares add up before the scope scales them. With x shares of 1.0 from look and 0.5
    // from movement, zero vertical shares and a scope multiplier of 0.5, the target x is (1.0 +
    // 0.5) * 0.5 = 0.75.
    springLocation.UpdateEndValue(((share(lh.locationCurves, look.x, lh.locationMultiplier) +
                                    share(mh.locationCurves, move.x, mh.locationMultiplier)) +
                                   (share(lv.locationCurves, look.y, lv.locationMultiplier) +
                                    share(mv.locationCurves, move.y, mv.locationMultiplier))) * k);
    springRotation.UpdateEndValue(((share(lh.rotationCurves, look.x, lh.rotationMultiplier) +
                                    share(mh.rotationCurves, move.x, mh.rotationMultiplier)) +
                                   (share(lv.rotationCurves, look.y, lv.rotationMultiplier) +
                                    share(mv.rotationCurves, move.y, mv.rotationMultiplier))) * k);
}

Vector3 SwayMotion::GetLocation() {
    const SwayData* sway = feelState.swayData.get();
    // The state may have no sway data, for instance before the first full Tick; null is then
    // passed in place of settings.
    return evaluate(springLocation, sway ? &sway->springSettings : nullptr);
}

Vector3 SwayMotion::GetEulerAngles() {
    const SwayData* sway = feelState.swayData.get();
    return evaluate(springRotation, sway ? &sway->springSettings : nullptr);
}

} // namespace game
