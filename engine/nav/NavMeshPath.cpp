/*
 * Copies a path found by the nav layer into the engine's own path type, translating its status and
 * points.
 */
#include "engine/nav/NavMeshPath.h"

namespace engine {

void NavMeshPath::clearCorners() {
    corners_.clear();
    status_ = NavMeshPathStatus::PathInvalid;
}

void NavMeshPath::assign(const nav::NavPath& path) {
    switch (path.status) {
    case nav::NavPathStatus::Complete: status_ = NavMeshPathStatus::PathComplete; break;
    case nav::NavPathStatus::Partial: status_ = NavMeshPathStatus::PathPartial; break;
    case nav::NavPathStatus::Invalid: status_ = NavMeshPathStatus::PathInvalid; break;
    }
    // Resizing keeps the vector's capacity, so a reused path allocates only when it grows.
    corners_.resize(path.corners.size());
    for (std::size_t i = 0; i < path.corners.size(); ++i)
        corners_[i] = Vector3(path.corners[i].x, path.corners[i].y, path.corners[i].z);
}

} // namespace engine
