#pragma once

#include "engine/render/Model.h"

#include <cstdint>
#include <vector>

namespace app {

// A faceted mesh (every triangle carrying its face's normal at its three corners, as the game's
// low-poly models do) needs no normals to be drawn: the shader takes each facet's normal from
// the surface itself. Its corners can then be shared between triangles wherever place and picture
// coordinates agree, and the rasteriser shades each once instead of once per triangle.
//
// Whether every triangle's three corners carry one normal (its facet's).
bool hasFacetNormals(const std::vector<engine::Model::Vertex>& vertices, const std::vector<std::uint32_t>& indices);

// True, with `weldedVertices` and `weldedIndices` the shared form, when every triangle's corners have one
// normal; false (and the outputs untouched) otherwise.
bool weldFacets(const std::vector<engine::Model::Vertex>& vertices, const std::vector<std::uint32_t>& indices,
                std::vector<engine::Model::Vertex>& weldedVertices, std::vector<std::uint32_t>& weldedIndices);

} // namespace app
