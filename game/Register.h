#pragma once

namespace engine { class TypeRegistry; }

namespace game {

// Registers every game component and record with the type registry.
void registerGameTypes(engine::TypeRegistry& registry);

} // namespace game
