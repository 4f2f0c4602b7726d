/*
 * Writes the equipped weapon's total into the label every tick; without a weapon the last text
 * stays.
 */
#include "game/hud/TextAmmunitionTotal.h"

#include "engine/ui/Text.h"
#include "game/shooter/WeaponBehaviour.h"

#include <string>

namespace game {

void TextAmmunitionTotal::Tick() {
    const WeaponBehaviour* weapon = equippedWeaponBehaviour.get();
    if (engine::Text* text = textMesh.get(); weapon && text) text->setText(std::to_string(weapon->GetAmmunitionTotal()));
}

} // namespace game
