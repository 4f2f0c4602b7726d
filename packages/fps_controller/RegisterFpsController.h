#pragma once

namespace engine { class TypeRegistry; }

namespace packages {

// Registers the first-person body controller package: FirstPersonController.
void registerFpsControllerTypes(engine::TypeRegistry& registry);

} // namespace packages
