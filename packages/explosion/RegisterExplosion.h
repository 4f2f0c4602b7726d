#pragma once

namespace engine { class TypeRegistry; }

namespace packages {

// Registers the explosion effect package: Explosion.
void registerExplosionTypes(engine::TypeRegistry& registry);

} // namespace packages
