/*
 * Writes the character's grenade count into the label every tick and can tint it as the supply
 * runs down. The count comes from the character, so it does not depend on the equipped weapon.
 */
#include "game/hud/TextGrenadesCurrent.h"

#include "engine/data/Reflection.h"
#include "engine/ui/Text.h"
#include "game/hud/CounterColor.h"
#include "game/shooter/CharacterBehaviour.h"

#include <string>

namespace game {

void TextGrenadesCurrent::describe(engine::TypeBuilder<TextGrenadesCurrent>& t) {
    t.field("updateColor", &TextGrenadesCurrent::updateColor)
        .field("emptySpeed", &TextGrenadesCurrent::emptySpeed)
        .field("emptyColor", &TextGrenadesCurrent::emptyColor);
}

void TextGrenadesCurrent::Tick() {
    const CharacterBehaviour* character = characterBehaviour.get();
    engine::Text* text = textMesh.get();
    if (!character || !text) return;
    const int current = character->GetGrenadesCurrent();
    text->setText(std::to_string(current));
    // A total of 0 is not divided by: counterColor then gives white for a positive count and
    // emptyColor otherwise.
    if (updateColor) text->setColor(hud::counterColor(current, character->GetGrenadesTotal(), emptySpeed, emptyColor));
}

} // namespace game
