#pragma once

namespace engine {

class TypeRegistry;

// Registers the interface's described components (canvases, rect transforms, graphics, controls).
void registerUiTypes(TypeRegistry& registry);

} // namespace engine
