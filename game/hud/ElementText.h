#pragma once

#include "game/hud/Element.h"

namespace engine {
class Text;
} // namespace engine

namespace game {

// A display element that writes the text label on its own scene object.
class ElementText : public Element {
public:
    engine::Ref<engine::Text> textMesh;

    // On creation.
    void awake() override;
};

} // namespace game
