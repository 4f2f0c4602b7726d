#pragma once

namespace engine { class TypeRegistry; }

namespace packages {

// Registers the touch-controls package: Joystick, TouchPad, TouchButton.
void registerTouchTypes(engine::TypeRegistry& registry);

} // namespace packages
