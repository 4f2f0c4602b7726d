#pragma once

// What a navigation mesh is built from: a soup of walkable-geometry triangles, each with an area,
// and the agent and voxel settings of the build.

#include "engine/nav/NavTypes.h"

#include <cstdint>
#include <vector>

namespace engine::nav {

struct NavBuildSettings {
    float agentRadius = 0.5f;
    float agentHeight = 2.0f;
    float agentMaxClimb = 0.4f;     // the highest step an agent walks up
    float agentMaxSlope = 45.0f;    // degrees
    float cellSize = 0.2f;          // voxel width
    float cellHeight = 0.1f;        // voxel height
    int tileSize = 64;              // voxels along a tile's side
    float minRegionArea = 2.0f;     // square units; smaller islands are dropped
    float mergeRegionArea = 20.0f;  // square units; smaller regions merge into neighbours
    float maxEdgeLength = 12.0f;
    float maxSimplificationError = 1.3f;
    float detailSampleDistance = 6.0f;  // in cells; below 0.9 no detail sampling
    float detailSampleMaxError = 1.0f;  // in cell heights
};

// Triangles are wound so that cross(b - a, c - a) points out of the walkable side (clockwise
// seen from above, the engine's front-face winding); the other side of a triangle is never
// walked on.
class NavBuildInput {
public:
    NavBuildSettings settings;

    // Only geometry inside these bounds is used; without them the bounds of all vertices are.
    bool useBounds = false;
    Vec3 boundsMin;
    Vec3 boundsMax;

    std::vector<Vec3> vertices;
    std::vector<int> indices;          // three per triangle
    std::vector<std::uint8_t> areas;   // one per triangle

    void addTriangle(Vec3 a, Vec3 b, Vec3 c, int area = NavArea::Walkable);
    // The twelve triangles of an axis-aligned box, faces outward.
    void addBox(Vec3 centre, Vec3 halfExtents, int area = NavArea::Walkable);
    void clear();

    std::size_t triangleCount() const { return indices.size() / 3; }
};

} // namespace engine::nav
