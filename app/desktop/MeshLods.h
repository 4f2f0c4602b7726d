#pragma once

#include "engine/render/Model.h"

#include <cstdint>
#include <vector>

namespace app {

// Coarser versions of a model's submesh, for drawing it where its detail is too small to see:
// the triangles simplified with meshoptimizer, the submesh's open edges kept exactly where they
// are (a terrain tile still meets its neighbours, grass still meets stone), faceted meshes given
// the facets of their new triangles. Each level carries how far its surface may stray from the
// full mesh, in the model's units, so the renderer can choose one by how many pixels that is.
// A few of a faceted level's triangles may fold over where the simplifier tilted them steeply:
// the levels are drawn from both sides.
struct MeshLod {
    std::vector<engine::Model::Vertex> vertices;
    std::vector<std::uint32_t> indices;
    float error = 0; // the largest distance from the full surface, model units
};

// Up to `levels` levels, each with at most about half the triangles of the one before; none for
// a submesh too small to be worth it (under 64 triangles) or one that will not simplify.
std::vector<MeshLod> buildMeshLods(const engine::Model::Submesh& submesh, int levels);

} // namespace app
