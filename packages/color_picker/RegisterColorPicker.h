#pragma once

namespace engine {
class TypeRegistry;
}

namespace packages {

// Registers the colour picker.
void registerColorPickerTypes(engine::TypeRegistry& registry);

} // namespace packages
