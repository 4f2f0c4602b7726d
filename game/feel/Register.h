#pragma once

namespace engine {
class TypeRegistry;
} // namespace engine

namespace game {

// The feel data assets and the feel manager component.
void registerFeelTypes(engine::TypeRegistry& registry);

} // namespace game
