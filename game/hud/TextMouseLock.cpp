/*
 * Writes the character's cursor state into its text each tick, leaving the text alone while either
 * is missing.
 */
#include "game/hud/TextMouseLock.h"

#include "engine/ui/Text.h"
#include "game/shooter/CharacterBehaviour.h"

namespace game {

void TextMouseLock::Tick() {
    const CharacterBehaviour* character = characterBehaviour.get();
    if (engine::Text* text = textMesh.get(); character && text)
        text->setText(character->IsCursorLocked() ? "Cursor Locked" : "Cursor Unlocked");
}

} // namespace game
