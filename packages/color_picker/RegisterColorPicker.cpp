/*
 * Adds ColorPicker to the type registry it is handed, keeping no state itself.
 */
#include "packages/color_picker/RegisterColorPicker.h"

#include "engine/data/TypeRegistry.h"
#include "packages/color_picker/ColorPicker.h"

namespace packages {

void registerColorPickerTypes(engine::TypeRegistry& registry) { registry.add<ColorPicker>(); }

} // namespace packages
