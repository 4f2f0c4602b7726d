#pragma once

#include "game/hud/Element.h"

namespace engine {
class CanvasGroup;
} // namespace engine

namespace game {

// Dims the display while the character's cursor is unlocked.
class CanvasAlpha : public Element {
public:
    engine::Ref<engine::CanvasGroup> canvasGroup;
    float interpolationSpeed = 12.0f;
    float cursorUnlockedAlpha = 0.6f;

    void Tick() override;

    static void describe(engine::TypeBuilder<CanvasAlpha>& t);
};

} // namespace game
