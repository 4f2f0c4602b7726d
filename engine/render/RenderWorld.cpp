/*
 * Finds the current world's render lists, either creating them on demand or only looking for those
 * already there.
 */
#include "engine/render/RenderWorld.h"

#include "engine/scene/World.h"

namespace engine {

RenderWorld* RenderWorld::current() {
    World* world = World::currentOrNull();
    return world ? &world->system<RenderWorld>() : nullptr;
}

RenderWorld* RenderWorld::existing() {
    World* world = World::currentOrNull();
    return world ? world->findSystem<RenderWorld>() : nullptr;
}

} // namespace engine
