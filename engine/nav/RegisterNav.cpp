/*
 * Adds the mesh surface and then the agent to the registry the caller passes, keeping no state of
 * its own.
 */
#include "engine/nav/RegisterNav.h"

#include "engine/data/Reflection.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshSurface.h"

namespace engine {

void registerNavTypes(TypeRegistry& registry) {
    registry.add<NavMeshSurface>();
    registry.add<NavMeshAgent>();
}

} // namespace engine
