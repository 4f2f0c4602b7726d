#pragma once

#include "engine/math/Color.h"
#include "game/hud/ElementText.h"

namespace game {

// The grenades left, turning red as they run out.
class TextGrenadesCurrent : public ElementText {
public:
    bool updateColor = true;
    float emptySpeed = 1.5f;
    engine::Color emptyColor{1, 0, 0, 1};

    void Tick() override;

    static void describe(engine::TypeBuilder<TextGrenadesCurrent>& t);
};

} // namespace game
