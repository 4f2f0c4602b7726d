#pragma once

namespace engine {
class TypeRegistry;
} // namespace engine

namespace game {

// Weapons, their attachments and the inventory; projectiles, grenades, impacts and reactive props.
void registerWeaponsTypes(engine::TypeRegistry& registry);

} // namespace game
