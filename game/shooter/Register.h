#pragma once

namespace engine {
class TypeRegistry;
} // namespace engine

namespace game {

// The first-person services and their components.
void registerShooterTypes(engine::TypeRegistry& registry);

} // namespace game
