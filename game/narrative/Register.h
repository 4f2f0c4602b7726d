#pragma once

namespace engine {
class TypeRegistry;
}

namespace game {

// Registers the cutscene cameras, the black-out fade, the level intro and the interface effects.
void registerNarrativeTypes(engine::TypeRegistry& registry);

} // namespace game
