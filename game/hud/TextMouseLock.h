#pragma once

#include "game/hud/ElementText.h"

namespace game {

// Debug label: "Cursor Locked" or "Cursor Unlocked".
class TextMouseLock : public ElementText {
public:
    void Tick() override;

    static void describe(engine::TypeBuilder<TextMouseLock>&) {}
};

} // namespace game
