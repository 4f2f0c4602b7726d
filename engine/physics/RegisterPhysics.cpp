/*
 * Adds the physics classes to the registry it is given, one template call per class, and keeps no
 * state of its own, so a new physics type stays unregistered by this function until a line for it
 * joins the list.
 */
#include "engine/physics/RegisterPhysics.h"

#include "engine/data/Reflection.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/TerrainCollider.h"
#include "engine/physics/TerrainData.h"
#include "engine/physics/TriggerEvents.h"

namespace engine {

void registerPhysicsTypes(TypeRegistry& registry) {
    registry.add<Collider>();
    registry.add<BoxCollider>();
    registry.add<SphereCollider>();
    registry.add<CapsuleCollider>();
    registry.add<CharacterController>();
    registry.add<Rigidbody>();
    registry.add<TriggerEvents>();
    registry.add<TerrainCollider>();
    registry.add<TerrainData>();
}

} // namespace engine
