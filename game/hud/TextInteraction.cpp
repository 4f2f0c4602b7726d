/*
 * Drives the interaction prompt from what the character's interactor is looking at. Each tick
 * finds the interactor if needed, passes to the animator whether there is a target, and then
 * writes the target's text in capitals. awake must run first, since it supplies the animator and
 * the hash that Tick uses.
 */
#include "game/hud/TextInteraction.h"

#include "engine/anim/Animator.h"
#include "engine/data/Reflection.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Text.h"
#include "game/shooter/CharacterBehaviour.h"
#include "game/shooter/Interactable.h"
#include "game/shooter/InteractorBehaviour.h"

#include <cctype>

namespace game {

void TextInteraction::describe(engine::TypeBuilder<TextInteraction>& t) {
    t.field("textToModify", &TextInteraction::textToModify).field("stateName", &TextInteraction::stateName);
}

void TextInteraction::awake() {
    Element::awake();
    animator = sceneObject().getComponent<engine::Animator>();
    // Hashed once, so changing stateName after creation has no effect on Tick.
    stateHash_ = engine::Animator::stringToHash(stateName);
}

namespace {

// Whether `shown` is `text` in capitals (the interactables' texts are plain ASCII words).
bool isUpperOf(const std::string& shown, const std::string& text) {
    // Also keeps shown[i] below in range.
    if (shown.size() != text.size()) return false;
    for (std::size_t i = 0; i < text.size(); ++i)
        if (shown[i] != static_cast<char>(std::toupper(static_cast<unsigned char>(text[i])))) return false;
    return true;
}

} // namespace

void TextInteraction::Tick() {
    const CharacterBehaviour* character = characterBehaviour.get();
    // Retried each tick until an interactor is found, then kept.
    if (!interactorBehaviour && character)
        interactorBehaviour = character->sceneObject().getComponentInChildren<InteractorBehaviour>();
    const InteractorBehaviour* interactor = interactorBehaviour.get();
    // While interaction is not possible, the prompt keeps its last state and text.
    if (!interactor || !interactor->CanInteract()) return;
    const Interactable* interactable = interactor->GetInteractable().get();
    if (engine::Animator* a = animator.get()) a->setBool(stateHash_, interactable != nullptr);
    engine::Text* text = textToModify.get();
    // With no target the old words stay, so the prompt does not go blank while it hides.
    if (!interactable || !text) return;
    // Compared first: the same prompt every frame makes no new string.
    const std::string& wanted = interactable->GetInteractionText();
    if (isUpperOf(text->text(), wanted)) return;
    std::string upper = wanted;
    for (char& ch : upper) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    text->setText(std::move(upper));
}

} // namespace game
