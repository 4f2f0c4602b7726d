#pragma once

// A navigation mesh's data: built with Recast from walkable geometry, searched with Detour.
// A NavMeshSurface component owns one; game code asks engine::NavMesh (NavMesh.h) instead.
//
// Positions given to queries are first mapped onto the mesh: the nearest polygon within the
// query extents (half sizes of a box around the position; by default twice the agent radius
// across and the agent height up and down).
//
// Queries keep their working buffers inside the mesh: main thread only.

#include "engine/nav/NavBuildInput.h"
#include "engine/nav/NavTypes.h"

#include <cstdint>
#include <memory>

namespace engine::nav {

class NavMeshData {
public:
    NavMeshData();
    ~NavMeshData();
    NavMeshData(const NavMeshData&) = delete;
    NavMeshData& operator=(const NavMeshData&) = delete;
    NavMeshData(NavMeshData&&) noexcept;
    NavMeshData& operator=(NavMeshData&&) noexcept;

    // Builds the mesh, replacing any earlier one. Bad input (indices out of range, non-finite
    // vertices, settings out of range, too much geometry for one tile) throws
    // std::invalid_argument; a failure inside Recast or Detour throws std::runtime_error. Geometry
    // with nothing walkable gives a mesh without polygons, on which every query finds nothing.
    void build(const NavBuildInput& input);
    void clear();
    bool isBuilt() const;
    int polygonCount() const;
    const NavBuildSettings& settings() const;

    // The path from `from` to `to` over the areas of `areaMask`: corners start first, status
    // Complete, Partial (ends at the reachable point nearest the target) or Invalid (no corners).
    // Returns whether there is a path (complete or partial).
    bool calculatePath(Vec3 from, Vec3 to, std::uint32_t areaMask, NavPath& path) const;

    // The nearest point on the mesh within maxDistance of `position`.
    bool samplePosition(Vec3 position, NavHit& hit, float maxDistance, std::uint32_t areaMask = kAllAreas) const;

    // Walks from `from` towards `to` over the mesh surface, stopping at its edges, and writes the
    // reached point (at the mesh's height) to `result`. `polygon` names the polygon `from` is on;
    // pass 0 (or a stale value) and it is found. Returns false when `from` is not on the mesh.
    bool moveAlongSurface(Vec3 from, Vec3 to, std::uint32_t areaMask, std::uint64_t& polygon, Vec3& result) const;

    // The cost of walking a unit through an area (at least 1).
    void setAreaCost(int area, float cost);
    float areaCost(int area) const;

    void setQueryExtents(Vec3 halfExtents);
    Vec3 queryExtents() const;

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};

} // namespace engine::nav
