/*
 * Gathers navigation-static colliders as triangles, builds a navigation mesh from them and keeps a
 * list of enabled surfaces for position lookups. buildNavMesh() fills input_ from the fields, lets
 * collect() add each collider's shape, then calls NavMeshData::build and logs any failure. The
 * build happens once by itself, in start() or at the first mesh() call, whichever comes first;
 * after that only buildNavMesh() repeats it. surfaceAt() walks the shared list and so may trigger
 * such a first build.
 */
#include "engine/nav/NavMeshSurface.h"

#include "engine/data/Reflection.h"
#include "engine/log/Console.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsMath.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"

#include <algorithm>
#include <exception>
#include <limits>

namespace engine {

using namespace physics_math;

namespace {

// Made on first use, so it exists whenever a surface needs it. The pointers do not own their
// surfaces, so each surface must take itself out before it dies.
std::vector<NavMeshSurface*>& live() {
    static std::vector<NavMeshSurface*> surfaces;
    return surfaces;
}

nav::Vec3 toNav(Vector3 v) { return {v.x, v.y, v.z}; }

// The twelve triangles of a turned box, faces outward (the winding NavBuildInput::addBox uses:
// corner i has x from bit 0, y from bit 1, z from bit 2, set = the + side).
void addTurnedBox(nav::NavBuildInput& in, Vector3 centre, Quaternion rotation, Vector3 half, int area) {
    // Corner numbers of each face in winding order; both triangles share the diagonal from the
    // first to the third. Row one (2, 6, 7, 3) has bit 1 set throughout, so it is the + y face.
    static constexpr int kFaces[6][4] = {{2, 6, 7, 3}, {0, 1, 5, 4}, {1, 3, 7, 5},
                                         {0, 4, 6, 2}, {4, 5, 7, 6}, {0, 2, 3, 1}};
    nav::Vec3 corner[8];
    for (int i = 0; i < 8; ++i) {
        // Corner 5 is binary 101: + x, - y, + z.
        const Vector3 local((i & 1) ? half.x : -half.x, (i & 2) ? half.y : -half.y, (i & 4) ? half.z : -half.z);
        corner[i] = toNav(centre + rotation * local);
    }
    for (const auto& f : kFaces) {
        in.addTriangle(corner[f[0]], corner[f[1]], corner[f[2]], area);
        in.addTriangle(corner[f[0]], corner[f[2]], corner[f[3]], area);
    }
}

// The triangles of a height field, in the order and split of HeightGrid, upward (the walkable
// side). With bounds, only cells that reach into them.
void addHeightfield(nav::NavBuildInput& in, const WorldPose& pose, const physics::Shape& s, int area) {
    const physics::HeightGrid& g = *s.heightGrid;
    const auto at = [&](int i, int j) {
        const Vector3 local(static_cast<float>(i) * g.spacingX * s.gridScale.x, g.at(i, j) * s.gridScale.y,
                            static_cast<float>(j) * g.spacingZ * s.gridScale.z);
        return pose.position + pose.rotation * local;
    };
    // A grid of n columns has n - 1 cells across, so fewer than two rows or columns add nothing.
    for (int j = 0; j + 1 < g.rows; ++j)
        for (int i = 0; i + 1 < g.columns; ++i) {
            const Vector3 a = at(i, j), b = at(i, j + 1), c = at(i + 1, j), d = at(i + 1, j + 1);
            if (in.useBounds) {
                const float x0 = std::min({a.x, b.x, c.x, d.x}), x1 = std::max({a.x, b.x, c.x, d.x});
                const float z0 = std::min({a.z, b.z, c.z, d.z}), z1 = std::max({a.z, b.z, c.z, d.z});
                // Tested in world space, after the turn. A cell that only touches the bounds is
                // kept whole, not cut.
                if (x1 < in.boundsMin.x || x0 > in.boundsMax.x || z1 < in.boundsMin.z || z0 > in.boundsMax.z) continue;
            }
            // Going a, b, c on a flat unturned grid steps along + z, then + x, whose cross product
            // points to + y, the side makeSoup accepts as floor.
            in.addTriangle(toNav(a), toNav(b), toNav(c), area);
            in.addTriangle(toNav(c), toNav(b), toNav(d), area);
        }
}

} // namespace

void NavMeshSurface::describe(TypeBuilder<NavMeshSurface>& t) {
    t.field("agentRadius", &NavMeshSurface::agentRadius)
        .field("agentHeight", &NavMeshSurface::agentHeight)
        .field("agentClimb", &NavMeshSurface::agentClimb)
        .field("agentSlope", &NavMeshSurface::agentSlope)
        .field("voxelSize", &NavMeshSurface::voxelSize)
        .field("tileSize", &NavMeshSurface::tileSize)
        .field("minRegionArea", &NavMeshSurface::minRegionArea)
        .field("collectObjects", &NavMeshSurface::collectObjects)
        .field("center", &NavMeshSurface::center)
        .field("size", &NavMeshSurface::size)
        .field("layers", &NavMeshSurface::layers)
        .readOnly("isBuilt", &NavMeshSurface::isBuilt)
        .readOnly("polygonCount", &NavMeshSurface::polygonCount)
        .method("buildNavMesh", &NavMeshSurface::buildNavMesh)
        .method("removeData", &NavMeshSurface::removeData)
        .method("setEnabled", &Behaviour::setEnabled);
}

// Covers a surface destroyed while still listed; erasing one that is absent does nothing.
NavMeshSurface::~NavMeshSurface() { std::erase(live(), this); }

const std::vector<NavMeshSurface*>& NavMeshSurface::activeSurfaces() { return live(); }

void NavMeshSurface::onEnable() {
    // The search keeps a surface from being listed twice.
    if (std::find(live().begin(), live().end(), this) == live().end()) live().push_back(this);
}

void NavMeshSurface::onDisable() { std::erase(live(), this); }

void NavMeshSurface::start() {
    if (!buildTried_) buildNavMesh();
}

// Builds on the first call, so a query made before start() still finds a mesh. A failed attempt
// counts as tried, which keeps every later query from rebuilding and logging again.
const nav::NavMeshData* NavMeshSurface::mesh() {
    if (!buildTried_) buildNavMesh();
    return isBuilt() ? mesh_.get() : nullptr;
}

// Does not reset buildTried_, so a removed mesh stays away until buildNavMesh() is called.
void NavMeshSurface::removeData() {
    if (mesh_) mesh_->clear();
}

// Appends to input_, so buildNavMesh() must have cleared it and set its bounds first. Scale enters
// through shapeFor(); only rotation and position are applied here.
void NavMeshSurface::collect(const Collider& c) {
    if (!c.navigationStatic() || c.isTrigger() || !c.isActiveAndEnabled()) return;
    if (dynamic_cast<const CharacterController*>(&c)) return; // characters are not level geometry
    if (!layers.contains(c.sceneObject().layer())) return;
    const WorldPose p = worldPoseOf(c.transform());
    const physics::Shape s = c.shapeFor(p.scale);
    if (s.type == physics::ShapeType::Heightfield) {
        if (s.heightGrid && s.heightGrid->valid()) addHeightfield(input_, p, s, c.navigationArea());
        return;
    }
    // Spheres and capsules are replaced by the box around them. A capsule of height 2 and radius
    // 0.5 gives half sizes 0.5, 1, 0.5; one shorter than its diameter uses the radius for y too.
    Vector3 half;
    switch (s.type) {
    case physics::ShapeType::Box: half = Vector3(s.halfExtents.x, s.halfExtents.y, s.halfExtents.z); break;
    case physics::ShapeType::Sphere: half = Vector3(s.radius, s.radius, s.radius); break;
    case physics::ShapeType::Capsule: half = Vector3(s.radius, std::max(s.height * 0.5f, s.radius), s.radius); break;
    case physics::ShapeType::Heightfield: break;
    }
    const Vector3 centre = p.position + p.rotation * Vector3(s.centre.x, s.centre.y, s.centre.z);
    addTurnedBox(input_, centre, p.rotation, half, c.navigationArea());
}

// The old mesh goes first, so a build that finds nothing or fails leaves the surface without one.
// Failures are logged, not thrown.
void NavMeshSurface::buildNavMesh() {
    buildTried_ = true;
    if (!mesh_) mesh_ = std::make_unique<nav::NavMeshData>();
    mesh_->clear();
    input_.clear();
    input_.settings.agentRadius = agentRadius;
    input_.settings.agentHeight = agentHeight;
    input_.settings.agentMaxClimb = agentClimb;
    input_.settings.agentMaxSlope = agentSlope;
    input_.settings.cellSize = voxelSize;
    // Cells are half as high as wide, so climb and height are measured more finely: a voxel size
    // of 0.2 gives steps of 0.1.
    input_.settings.cellHeight = voxelSize * 0.5f;
    input_.settings.tileSize = tileSize;
    input_.settings.minRegionArea = minRegionArea;
    input_.useBounds = collectObjects == CollectObjects::Volume;
    if (input_.useBounds) {
        // The absolute value keeps min below max for negative sizes: -4 gives a half of 2. A zero
        // size is refused by build(). The box follows the object's position but not its rotation.
        const Vector3 half = absolute(size) * 0.5f;
        const Vector3 mid = transform().position() + center;
        input_.boundsMin = toNav(mid - half);
        input_.boundsMax = toNav(mid + half);
    }
    const std::vector<Collider*> colliders = collectObjects == CollectObjects::Children
                                                 ? sceneObject().getComponentsInChildren<Collider>()
                                                 : World::current().findObjectsOfType<Collider>();
    for (const Collider* c : colliders) collect(*c);
    if (input_.triangleCount() == 0) {
        Console::warning("NavMeshSurface on '" + sceneObject().path() +
                         "': no navigation-static colliders to build from; the surface has no mesh");
        return;
    }
    try {
        mesh_->build(input_);
    } catch (const std::exception& e) {
        mesh_->clear();
        Console::error("NavMeshSurface on '" + sceneObject().path() + "' could not build: " + e.what());
    }
}

// Of all enabled surfaces, picks the one whose mesh comes closest within maxDistance, or null. On
// equal distance the one enabled earlier wins, as the comparison is strict.
NavMeshSurface* NavMeshSurface::surfaceAt(Vector3 position, float maxDistance) {
    NavMeshSurface* best = nullptr;
    float nearest = std::numeric_limits<float>::infinity();
    // Building may log, never enable anything: the list stays as it is while walked.
    for (NavMeshSurface* s : live()) {
        const nav::NavMeshData* m = s->mesh();
        nav::NavHit hit;
        if (m && m->samplePosition(toNav(position), hit, maxDistance) && hit.distance < nearest) {
            nearest = hit.distance;
            best = s;
        }
    }
    return best;
}

} // namespace engine
