#pragma once

namespace engine { class TypeRegistry; }

namespace packages {

// Registers the components of the bundled stand-in packages.
void registerPackageTypes(engine::TypeRegistry& registry);

} // namespace packages
