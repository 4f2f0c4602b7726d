#pragma once

#include "engine/data/EnumMember.h"
#include "engine/data/LayerMask.h"
#include "engine/math/Vector3.h"
#include "engine/nav/NavBuildInput.h"
#include "engine/nav/NavMeshData.h"
#include "engine/scene/Behaviour.h"

#include <memory>
#include <span>
#include <vector>

namespace engine {

class Collider;
template <class T>
class TypeBuilder;

// Which colliders a NavMeshSurface builds from.
enum class CollectObjects {
    All,      // every navigation-static collider in the world
    Volume,   // those inside the box `center` / `size` around the surface's position
    Children, // those on the surface's object and below it
};

inline std::span<const EnumMember<CollectObjects>> enumMembers(CollectObjects) {
    static constexpr EnumMember<CollectObjects> m[] = {
        {"All", CollectObjects::All}, {"Volume", CollectObjects::Volume}, {"Children", CollectObjects::Children}};
    return m;
}

// A navigation mesh built from the level's walkable geometry: the active, enabled, solid
// colliders marked navigationStatic (on the layers of `layers`), each area as its collider says.
// Boxes and height fields are used as they are; spheres and capsules as the boxes around them. The mesh is built
// once before the surface's first frame (or at the first query that needs it, if that comes
// earlier), and again on buildNavMesh(). Navigation queries (NavMesh) and agents use the meshes
// of the enabled surfaces on active objects.
class NavMeshSurface : public Behaviour {
public:
    ~NavMeshSurface() override;
    static void describe(TypeBuilder<NavMeshSurface>& t);

    float agentRadius = 0.5f;
    float agentHeight = 2.0f;
    float agentClimb = 0.4f;   // the highest step an agent walks up
    float agentSlope = 45.0f;  // degrees
    float voxelSize = 0.2f;    // the width of the build's cells (their height is half of it)
    int tileSize = 64;         // cells along a tile's side
    float minRegionArea = 2.0f; // square units; smaller islands are dropped
    CollectObjects collectObjects = CollectObjects::Children;
    Vector3 center;            // Volume: the box, around the surface's position (world axes)
    Vector3 size{10, 10, 10};
    LayerMask layers = LayerMask::everything();

    // Builds the mesh now from the colliders as they are. A failed build leaves no mesh (and
    // says why).
    void buildNavMesh();
    void removeData();
    bool isBuilt() const { return mesh_ && mesh_->isBuilt(); }
    int polygonCount() const { return isBuilt() ? mesh_->polygonCount() : 0; }

    // The mesh, built first if it has not been yet; nullptr without one.
    const nav::NavMeshData* mesh();
    // The enabled surfaces on active objects, in the order they were enabled.
    static const std::vector<NavMeshSurface*>& activeSurfaces();
    // The active surface whose mesh comes nearest to `position` within `maxDistance`.
    static NavMeshSurface* surfaceAt(Vector3 position, float maxDistance);

    void onEnable() override;
    void onDisable() override;
    void start() override;

private:
    void collect(const Collider& collider);

    std::unique_ptr<nav::NavMeshData> mesh_;
    nav::NavBuildInput input_;
    bool buildTried_ = false;
};

} // namespace engine
