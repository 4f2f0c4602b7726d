#pragma once

#include "engine/render/MeshRenderer.h"

#include <cstdint>
#include <vector>

namespace app {

// Vertex data of one built-in mesh: interleaved position (3 floats), normal (3 floats) and
// texture coordinates (2 floats, 0..1 across each face, around and up round shapes), triangles as
// 16-bit indices. Shapes and sizes are those MeshRenderer documents.
struct MeshData {
    std::vector<float> vertices;
    std::vector<std::uint16_t> indices;
    static constexpr int stride = 8; // floats per vertex
    int vertexCount() const { return static_cast<int>(vertices.size() / stride); }
};

// `coarse`: the few-sided version of the round meshes, drawn where a shape covers only a few
// pixels (boxes, planes and quads have one version).
MeshData buildPrimitive(engine::PrimitiveMesh mesh, bool coarse = false);

} // namespace app
