#pragma once

namespace engine {

class TypeRegistry;

// Registers the engine's own described types (SceneObject, Transform and the modules' components) and the
// object-template loader. It sits above every engine folder, so no folder has to know the others.
void registerEngineTypes(TypeRegistry& registry);

} // namespace engine
