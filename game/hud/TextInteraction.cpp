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
}

void TextInteraction::Tick() {
    const CharacterBehaviour* character = characterBehaviour.get();
    if (!interactorBehaviour && character)
        interactorBehaviour = character->sceneObject().getComponentInChildren<InteractorBehaviour>();
    const InteractorBehaviour* interactor = interactorBehaviour.get();
    if (!interactor || !interactor->CanInteract()) return;
    const Interactable* interactable = interactor->GetInteractable().get();
    if (engine::Animator* a = animator.get()) a->setBool(stateName, interactable != nullptr);
    engine::Text* text = textToModify.get();
    if (!interactable || !text) return;
    std::string upper = interactable->GetInteractionText();
    for (char& ch : upper) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    if (text->text() != upper) text->setText(std::move(upper));
}

} // namespace game
