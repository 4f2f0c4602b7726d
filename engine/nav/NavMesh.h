#pragma once

#include "engine/math/Vector3.h"
#include "engine/nav/NavMeshHit.h"
#include "engine/nav/NavMeshPath.h"

namespace engine {

// Queries over the navigation meshes of the active NavMeshSurface components, in the engine's
// own types. With several surfaces, each is asked in the order they were enabled: a complete
// path wins over a partial one. Area masks have one bit per navigation area (-1: all areas).
class NavMesh {
public:
    static constexpr int AllAreas = -1;

    // Fills `path` with the corners from `sourcePosition` to `targetPosition` (start first) and
    // its status; returns whether there is a path (complete or partial). No path: no corners.
    static bool calculatePath(Vector3 sourcePosition, Vector3 targetPosition, int areaMask, NavMeshPath& path);
    // The nearest point on a navigation mesh within maxDistance of `sourcePosition`.
    static bool samplePosition(Vector3 sourcePosition, NavMeshHit& hit, float maxDistance, int areaMask = AllAreas);
};

} // namespace engine
