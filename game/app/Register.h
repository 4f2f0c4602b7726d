#pragma once

namespace engine {
class TypeRegistry;
} // namespace engine

namespace game {

// Registers the app frame's components and records, and the resets of their class-wide state.
void registerAppTypes(engine::TypeRegistry& registry);

} // namespace game
