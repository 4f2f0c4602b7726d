#pragma once

#include "engine/input/InputBindings.h"

#include <string>
#include <string_view>

namespace game {

// How the controls screen names keys, actions and what drives an action.
struct BindingLabels {
    // "Left mouse", "1", "Left Shift", "Up", "South (A)", "Right trigger".
    static std::string key(engine::Key key);
    // "Inventory Next", "Lock Cursor" (names written together are split at their capitals).
    static std::string action(std::string_view name);
    // A key set's key as the prompt asks for it: forward, back, left, right (a 2D set), left and
    // right (a 1D set, its negative and positive sides).
    static std::string part(const engine::BindingSlot& slot);
    // Everything of `device` that drives the action, in its order: "W A S D, Arrows",
    // "Mouse", "Left stick"; "-" for nothing.
    static std::string controls(const engine::InputActionDefinition& action, engine::BindingDevice device);
};

} // namespace game
