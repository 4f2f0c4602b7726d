/*
 * Answers path and nearest-point queries by asking each active surface's mesh in turn. A complete
 * path ends the search at once, while a partial one is held back in case a later surface does
 * better. Nearest-point queries go through all surfaces and keep the closest hit.
 */
#include "engine/nav/NavMesh.h"

#include "engine/nav/NavMeshSurface.h"

#include <cmath>
#include <limits>

namespace engine {

namespace {

nav::Vec3 toNav(Vector3 v) { return {v.x, v.y, v.z}; }

} // namespace

bool NavMesh::calculatePath(Vector3 sourcePosition, Vector3 targetPosition, int areaMask, NavMeshPath& path) {
    // Working paths kept between queries; main thread only, like the meshes.
    static nav::NavPath found, partial;
    // -1 converts to a mask with all 32 bits set.
    const auto mask = static_cast<std::uint32_t>(areaMask);
    bool havePartial = false;
    for (NavMeshSurface* s : NavMeshSurface::activeSurfaces()) {
        const nav::NavMeshData* m = s->mesh();
        if (!m || !m->calculatePath(toNav(sourcePosition), toNav(targetPosition), mask, found)) continue;
        if (found.status == nav::NavPathStatus::Complete) {
            path.assign(found);
            return true;
        }
        if (!havePartial) {
            // Only the first partial path is kept. Swapping hands over its storage without
            // copying, and found is free for the next query.
            std::swap(partial, found);
            havePartial = true;
        }
    }
    if (havePartial) {
        path.assign(partial);
        return true;
    }
    path.clearCorners();
    return false;
}

bool NavMesh::samplePosition(Vector3 sourcePosition, NavMeshHit& hit, float maxDistance, int areaMask) {
    // Clears the caller's old result, so a miss cannot look like a hit.
    hit = NavMeshHit{};
    float nearest = std::numeric_limits<float>::infinity();
    for (NavMeshSurface* s : NavMeshSurface::activeSurfaces()) {
        const nav::NavMeshData* m = s->mesh();
        nav::NavHit h;
        if (!m || !m->samplePosition(toNav(sourcePosition), h, maxDistance, static_cast<std::uint32_t>(areaMask))) continue;
        // Strictly nearer, so on a tie the earlier surface wins.
        if (h.distance < nearest) {
            nearest = h.distance;
            hit.position = Vector3(h.position.x, h.position.y, h.position.z);
            hit.distance = h.distance;
            hit.area = h.area;
            hit.hit = true;
        }
    }
    return hit.hit;
}

} // namespace engine
