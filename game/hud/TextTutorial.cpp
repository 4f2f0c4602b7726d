/*
 * Switches between two texts each tick by the character's tutorial flag, enabling one and
 * disabling the other.
 */
#include "game/hud/TextTutorial.h"

#include "engine/data/Reflection.h"
#include "engine/ui/Text.h"
#include "game/shooter/CharacterBehaviour.h"

namespace game {

void TextTutorial::describe(engine::TypeBuilder<TextTutorial>& t) {
    t.field("prompt", &TextTutorial::prompt).field("tutorial", &TextTutorial::tutorial);
}

void TextTutorial::awake() {
    ElementText::awake();
    // Starts in the hidden state, so both texts are right before a character is available.
    if (engine::Text* p = prompt.get()) p->setEnabled(true);
    if (engine::Text* t = tutorial.get()) t->setEnabled(false);
}

void TextTutorial::Tick() {
    const CharacterBehaviour* character = characterBehaviour.get();
    if (!character) return;
    const bool shown = character->IsTutorialTextVisible();
    if (engine::Text* p = prompt.get()) p->setEnabled(!shown);
    if (engine::Text* t = tutorial.get()) t->setEnabled(shown);
}

} // namespace game
