#pragma once

#include "engine/data/EnumMember.h"
#include "engine/math/Vector3.h"
#include "engine/nav/NavTypes.h"

#include <span>
#include <vector>

namespace engine {

enum class NavMeshPathStatus {
    PathComplete, // ends at the target
    PathPartial,  // the target cannot be reached: ends at the reachable point nearest to it
    PathInvalid,  // no path (the start or the target is off every navigation mesh)
};

inline std::span<const EnumMember<NavMeshPathStatus>> enumMembers(NavMeshPathStatus) {
    static constexpr EnumMember<NavMeshPathStatus> m[] = {{"PathComplete", NavMeshPathStatus::PathComplete},
                                                          {"PathPartial", NavMeshPathStatus::PathPartial},
                                                          {"PathInvalid", NavMeshPathStatus::PathInvalid}};
    return m;
}

// A path over the navigation mesh: its corner points, start first (the start as placed on the
// mesh), and its status. An invalid path has no corners. Reusing one path object for every
// query keeps its storage.
class NavMeshPath {
public:
    NavMeshPathStatus status() const { return status_; }
    const std::vector<Vector3>& corners() const { return corners_; }
    void clearCorners();

    // Takes a path found on a navigation mesh.
    void assign(const nav::NavPath& path);

private:
    NavMeshPathStatus status_ = NavMeshPathStatus::PathInvalid;
    std::vector<Vector3> corners_;
};

} // namespace engine
