/*
 * Makes handlers for the arms' animation events available by name and forwards one of them, the
 * magazine drop, to the demonstration character.
 */
#include "game/shooter/AnimationReceiver.h"

#include "engine/data/Reflection.h"
#include "game/shooter/CharacterDemonstration.h"

namespace game {

void AnimationReceiver::describe(engine::TypeBuilder<AnimationReceiver>& t) {
    using R = AnimationReceiver;
    // ArmsControllerContract looks for several of these names, such as OnAmmunitionFill and
    // OnAnimationEndedReload, among the clips' events, so a rename has to be made in all three
    // places.
    t.field("characterDemonstration", &R::characterDemonstration)
        .method("OnEjectCasing", &R::OnEjectCasing)
        .method("OnAmmunitionFill", &R::OnAmmunitionFill)
        .method("OnSetActiveKnife", &R::OnSetActiveKnife)
        .method("OnGrenade", &R::OnGrenade)
        .method("OnSetActiveMagazine", &R::OnSetActiveMagazine)
        .method("OnAnimationEndedBolt", &R::OnAnimationEndedBolt)
        .method("OnAnimationEndedReload", &R::OnAnimationEndedReload)
        .method("OnAnimationEndedGrenadeThrow", &R::OnAnimationEndedGrenadeThrow)
        .method("OnAnimationEndedMelee", &R::OnAnimationEndedMelee)
        .method("OnAnimationEndedInspect", &R::OnAnimationEndedInspect)
        .method("OnAnimationEndedHolster", &R::OnAnimationEndedHolster)
        .method("OnSlideBack", &R::OnSlideBack)
        .method("OnDropMagazine", &R::OnDropMagazine);
}

void AnimationReceiver::OnDropMagazine(int drop) {
    // The event's integer becomes a flag: 0 passes true, 1 passes false. Without a demonstration
    // character the event is dropped.
    if (CharacterDemonstration* demonstration = characterDemonstration.get()) demonstration->DropMagazine(drop == 0);
}

} // namespace game
