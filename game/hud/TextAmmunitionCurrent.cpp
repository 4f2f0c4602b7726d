/*
 * Writes the equipped weapon's current rounds into the label every tick and can tint them by how
 * full the magazine is. Without a weapon the label keeps its last text.
 */
#include "game/hud/TextAmmunitionCurrent.h"

#include "engine/data/Reflection.h"
#include "engine/ui/Text.h"
#include "game/hud/CounterColor.h"
#include "game/shooter/WeaponBehaviour.h"

#include <string>

namespace game {

void TextAmmunitionCurrent::describe(engine::TypeBuilder<TextAmmunitionCurrent>& t) {
    t.field("updateColor", &TextAmmunitionCurrent::updateColor)
        .field("emptySpeed", &TextAmmunitionCurrent::emptySpeed)
        .field("emptyColor", &TextAmmunitionCurrent::emptyColor);
}

void TextAmmunitionCurrent::Tick() {
    const WeaponBehaviour* weapon = equippedWeaponBehaviour.get();
    engine::Text* text = textMesh.get();
    if (!weapon || !text) return;
    const int current = weapon->GetAmmunitionCurrent();
    text->setText(std::to_string(current));
    // At the default speed 1.5, 10 of 30 rounds gives 0.5, halfway from red to white; from 20 of
    // 30 up it is white.
    if (updateColor) text->setColor(hud::counterColor(current, weapon->GetAmmunitionTotal(), emptySpeed, emptyColor));
}

} // namespace game
