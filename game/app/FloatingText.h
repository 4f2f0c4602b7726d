#pragma once

#include "engine/scene/SceneObject.h"

#include <string>

namespace game {

// Shows a floating text ("+500" rising over the coin counter) through the floating-text component
// on `target`, found by its registered name and called through its described
// showAnimatedText(string). An object without that component shows the string in its own text
// element instead, so a coin counter without the effect still reads right.
class FloatingText {
public:
    static constexpr const char* componentTypeName = "AnimateText";
    static constexpr const char* operationName = "showAnimatedText";

    static void show(engine::SceneObject& target, const std::string& animatedString);
};

} // namespace game
