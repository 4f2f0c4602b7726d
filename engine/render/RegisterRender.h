#pragma once

namespace engine {

class TypeRegistry;

// The rendering components and records, the material loader and the quality level's reset.
void registerRenderTypes(TypeRegistry& registry);

} // namespace engine
