/*
 * Adds Explosion to the type registry passed in by the caller.
 */
#include "packages/explosion/RegisterExplosion.h"

#include "engine/data/TypeRegistry.h"
#include "packages/explosion/Explosion.h"

namespace packages {

void registerExplosionTypes(engine::TypeRegistry& registry) { registry.add<Explosion>(); }

} // namespace packages
