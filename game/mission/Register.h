#pragma once

namespace engine {
class TypeRegistry;
} // namespace engine

namespace game {

// Registers the mission play components and records, and the resets of their class-wide state.
void registerMissionTypes(engine::TypeRegistry& registry);

} // namespace game
