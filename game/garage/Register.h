#pragma once

namespace engine {
class TypeRegistry;
}

namespace game {

// Registers the garage and its colour tint.
void registerGarageTypes(engine::TypeRegistry& registry);

} // namespace game
