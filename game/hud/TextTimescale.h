#pragma once

#include "game/hud/ElementText.h"

namespace game {

// Debug label: "Timescale : " and the engine's time scale.
class TextTimescale : public ElementText {
public:
    void Tick() override;

    static void describe(engine::TypeBuilder<TextTimescale>&) {}
};

} // namespace game
