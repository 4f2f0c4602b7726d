#pragma once

#include "engine/math/Color.h"
#include "game/hud/ElementText.h"

namespace game {

// The rounds left in the equipped weapon's magazine, turning red as it empties.
class TextAmmunitionCurrent : public ElementText {
public:
    bool updateColor = true;
    float emptySpeed = 1.5f;
    engine::Color emptyColor{1, 0, 0, 1};

    void Tick() override;

    static void describe(engine::TypeBuilder<TextAmmunitionCurrent>& t);
};

} // namespace game
