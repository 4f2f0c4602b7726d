/*
 * Holds a pivot at the pose for the character's current stance. Tick reads the stance flags from
 * the animator, picks the matching feel state and weapon offsets, and aims both springs at their
 * sum. The getters advance the springs with the settings of the state Tick copied into feelState.
 */
#include "game/feel/OffsetMotion.h"

#include "engine/anim/Animator.h"
#include "engine/data/Reflection.h"
#include "game/feel/Feel.h"
#include "game/feel/FeelManager.h"
#include "game/feel/FeelPreset.h"
#include "game/feel/FeelStateOffset.h"
#include "game/feel/ItemOffsets.h"
#include "game/feel/MotionRig.h"
#include "game/shooter/AHashes.h"
#include "game/shooter/CharacterBehaviour.h"

namespace game {

using engine::Vector3;

void OffsetMotion::describe(engine::TypeBuilder<OffsetMotion>& t) {
    t.base<Motion>()
        .field("feelManager", &OffsetMotion::feelManager)
        .field("characterAnimator", &OffsetMotion::characterAnimator)
        .field("characterBehaviour", &OffsetMotion::characterBehaviour)
        .field("inventoryBehaviour", &OffsetMotion::inventoryBehaviour)
        .field("motionType", &OffsetMotion::motionType);
}

void OffsetMotion::Tick() {
    if (!feelManager || !characterBehaviour || !inventoryBehaviour || !characterAnimator) return reportMissing();
    const FeelPreset* preset = feelManager->Preset().get();
    const Feel* feel = preset ? preset->GetFeel(motionType).get() : nullptr;
    if (!feel) return;
    const InventoryBehaviour& inventory = *inventoryBehaviour;
    const ItemAnimationDataBehaviour* data = motion::itemAnimationData(inventory);
    const ScopeBehaviour* scope = motion::equippedScope(inventory);
    const ItemOffsets* offsets = data ? data->GetItemOffsets().get() : nullptr;
    // A scope is required in every stance, not just when aiming: with none equipped, the springs
    // keep their last targets and settings.
    if (!scope || !offsets) return;

    const engine::Animator& arms = *characterAnimator;
    const AHashes& hashes = AHashes::Get();
    const FeelState* state = &feel->Standing();
    Vector3 stanceLocation = offsets->standingLocation, stanceRotation = offsets->standingRotation;
    // The order of the tests is the priority: with Running and Aim both set, the running pose wins
    // and the scope's aiming offsets are not used.
    if (arms.getBool(hashes.Running)) {
        state = &feel->Running();
        stanceLocation = offsets->runningLocation;
        stanceRotation = offsets->runningRotation;
    } else if (arms.getBool(hashes.Aim)) {
        state = &feel->Aiming();
        stanceLocation = offsets->aimingLocation + scope->GetOffsetAimingLocation();
        stanceRotation = offsets->aimingRotation + scope->GetOffsetAimingRotation();
    } else if (arms.getBool(hashes.Crouching)) {
        state = &feel->Crouching();
        stanceLocation = offsets->crouchingLocation;
        stanceRotation = offsets->crouchingRotation;
    }
    // Stored before the offset check below, so choosing a state without an offset makes both
    // getters return zero until a later tick picks one that has it.
    feelState = *state;
    const float action = arms.getFloat(hashes.AlphaActionOffset);
    const FeelStateOffset* offset = feelState.offset.get();
    if (!offset) return;
    // With a feel offset of 0.1, a stance of 0.2 and an action offset of 0.4 on one axis, an
    // action value of 0.5 targets 0.1 + 0.2 + 0.2 = 0.5.
    springLocation.UpdateEndValue(offset->offsetLocation + stanceLocation + offsets->actionLocation * action);
    springRotation.UpdateEndValue(offset->offsetRotation + stanceRotation + offsets->actionRotation * action);
}

Vector3 OffsetMotion::GetLocation() {
    const FeelStateOffset* offset = feelState.offset.get();
    return evaluate(springLocation, offset ? &offset->springSettingsLocation : nullptr);
}

Vector3 OffsetMotion::GetEulerAngles() {
    const FeelStateOffset* offset = feelState.offset.get();
    return evaluate(springRotation, offset ? &offset->springSettingsRotation : nullptr);
}

} // namespace game
