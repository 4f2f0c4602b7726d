#pragma once

#include "engine/math/Vector3.h"

namespace engine {

// The result of NavMesh::samplePosition: the nearest point on a navigation mesh.
struct NavMeshHit {
    Vector3 position;
    float distance = 0.0f; // from the sampled position
    int area = 0;          // the navigation area there
    bool hit = false;
};

} // namespace engine
