#pragma once

// Plain values that cross the navigation facade; nothing here knows about Recast or Detour.
// Positions are world space (left-handed, +y up), passed through as given.

#include <cstdint>
#include <vector>

namespace engine::nav {

struct Vec3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
};

// Navigation areas 0..15, one bit each in an area mask. Area 1 marks geometry that is never
// walked on; the others are walkable with a cost per area (1 unless changed).
namespace NavArea {
inline constexpr int Walkable = 0;
inline constexpr int NotWalkable = 1;
inline constexpr int Jump = 2;
inline constexpr int Count = 16;
} // namespace NavArea

inline constexpr std::uint32_t kAllAreas = 0xFFFFFFFFu;

enum class NavPathStatus : std::uint8_t {
    Complete, // the path ends at the target
    Partial,  // the target cannot be reached; the path ends at the nearest reachable point
    Invalid,  // no path: the start or the target is not on the mesh
};

// A path's corner points, start first (the start projected onto the mesh). An invalid path has
// no corners. The corners' storage is kept between queries.
struct NavPath {
    NavPathStatus status = NavPathStatus::Invalid;
    std::vector<Vec3> corners;

    void clear() {
        status = NavPathStatus::Invalid;
        corners.clear();
    }
};

struct NavHit {
    Vec3 position;
    float distance = 0.0f;
    int area = 0;
};

} // namespace engine::nav
