#pragma once

namespace engine {

class TypeRegistry;

// Registers the physics module's described types: the colliders, the character controller,
// the rigid body and the trigger relay.
void registerPhysicsTypes(TypeRegistry& registry);

} // namespace engine
