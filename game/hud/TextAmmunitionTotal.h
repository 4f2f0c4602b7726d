#pragma once

#include "game/hud/ElementText.h"

namespace game {

// The equipped weapon's magazine capacity.
class TextAmmunitionTotal : public ElementText {
public:
    void Tick() override;

    static void describe(engine::TypeBuilder<TextAmmunitionTotal>&) {}
};

} // namespace game
