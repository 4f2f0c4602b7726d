#pragma once

namespace engine { class TypeRegistry; }

namespace game {

// Registers the heads-up display: the canvas spawner and the display elements.
void registerHudTypes(engine::TypeRegistry& registry);

} // namespace game
