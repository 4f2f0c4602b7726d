/*
 * Relays animation events from the arms to the player character. The reference is fetched once in
 * awake and shared by the handlers, which reach the character only through its abstract base, so
 * no concrete character type is needed here. Each relaying handler tests that reference and makes
 * one call, passing its integer argument on unchanged; no result comes back and no state about the
 * animation is kept.
 */
#include "game/shooter/CharacterAnimationEventHandler.h"

#include "engine/data/Reflection.h"
#include "game/shooter/CharacterBehaviour.h"
#include "game/shooter/IGameModeService.h"
#include "game/shooter/ServiceLocator.h"

namespace game {

void CharacterAnimationEventHandler::describe(engine::TypeBuilder<CharacterAnimationEventHandler>& t) {
    using H = CharacterAnimationEventHandler;
    // Each string is the name its method is registered under, separate from the C++ identifier, so
    // renaming a method in code does not change the name it is looked up by.
    t.state("playerCharacter", &H::playerCharacter)
        .method("OnEjectCasing", &H::OnEjectCasing)
        .method("OnAmmunitionFill", &H::OnAmmunitionFill)
        .method("OnSetActiveKnife", &H::OnSetActiveKnife)
        .method("OnGrenade", &H::OnGrenade)
        .method("OnSetActiveMagazine", &H::OnSetActiveMagazine)
        .method("OnAnimationEndedBolt", &H::OnAnimationEndedBolt)
        .method("OnAnimationEndedReload", &H::OnAnimationEndedReload)
        .method("OnAnimationEndedGrenadeThrow", &H::OnAnimationEndedGrenadeThrow)
        .method("OnAnimationEndedMelee", &H::OnAnimationEndedMelee)
        .method("OnAnimationEndedInspect", &H::OnAnimationEndedInspect)
        .method("OnAnimationEndedHolster", &H::OnAnimationEndedHolster)
        .method("OnSlideBack", &H::OnSlideBack);
}

void CharacterAnimationEventHandler::awake() {
    // Read once and not refreshed later: if the service has no character at this moment, the
    // handlers below do nothing until the field is set some other way.
    playerCharacter = ServiceLocator::Current().Get<IGameModeService>().GetPlayerCharacter();
}

void CharacterAnimationEventHandler::OnEjectCasing() {
    // The pointer is tested on each event, because an event may come while the reference is empty.
    // The handlers below that reach the character repeat this test.
    if (CharacterBehaviour* c = playerCharacter.get()) c->EjectCasing();
}
void CharacterAnimationEventHandler::OnAmmunitionFill(int amount) {
    if (CharacterBehaviour* c = playerCharacter.get()) c->FillAmmunition(amount);
}
// Stays registered in describe although it is empty, so the name still resolves to a method.
void CharacterAnimationEventHandler::OnSetActiveKnife(int) {}
void CharacterAnimationEventHandler::OnGrenade() {
    // Marks the release inside the throw; the end of the whole throw is reported separately by
    // OnAnimationEndedGrenadeThrow.
    if (CharacterBehaviour* c = playerCharacter.get()) c->Grenade();
}
void CharacterAnimationEventHandler::OnSetActiveMagazine(int active) {
    if (CharacterBehaviour* c = playerCharacter.get()) c->SetActiveMagazine(active);
}
void CharacterAnimationEventHandler::OnAnimationEndedBolt() {
    if (CharacterBehaviour* c = playerCharacter.get()) c->AnimationEndedBolt();
}
void CharacterAnimationEventHandler::OnAnimationEndedReload() {
    if (CharacterBehaviour* c = playerCharacter.get()) c->AnimationEndedReload();
}
void CharacterAnimationEventHandler::OnAnimationEndedGrenadeThrow() {
    if (CharacterBehaviour* c = playerCharacter.get()) c->AnimationEndedGrenadeThrow();
}
void CharacterAnimationEventHandler::OnAnimationEndedMelee() {
    if (CharacterBehaviour* c = playerCharacter.get()) c->AnimationEndedMelee();
}
void CharacterAnimationEventHandler::OnAnimationEndedInspect() {
    if (CharacterBehaviour* c = playerCharacter.get()) c->AnimationEndedInspect();
}
void CharacterAnimationEventHandler::OnAnimationEndedHolster() {
    if (CharacterBehaviour* c = playerCharacter.get()) c->AnimationEndedHolster();
}
void CharacterAnimationEventHandler::OnSlideBack(int back) {
    if (CharacterBehaviour* c = playerCharacter.get()) c->SetSlideBack(back);
}

} // namespace game
