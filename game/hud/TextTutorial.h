#pragma once

#include "game/hud/ElementText.h"

namespace engine {
class Text;
} // namespace engine

namespace game {

// The tutorial prompt: the short prompt while the tutorial is hidden, the tutorial while shown.
class TextTutorial : public ElementText {
public:
    engine::Ref<engine::Text> prompt;
    engine::Ref<engine::Text> tutorial;

    // On creation.
    void awake() override;
    void Tick() override;

    static void describe(engine::TypeBuilder<TextTutorial>& t);
};

} // namespace game
