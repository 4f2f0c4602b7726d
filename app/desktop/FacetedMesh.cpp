/*
 * Turns flat-shaded meshes into a smaller shared form for drawing. weldFacets first asks
 * hasFacetNormals whether the mesh qualifies, then has meshoptimizer number the distinct corners
 * and rewrites both buffers by that numbering.
 */
#include "app/desktop/FacetedMesh.h"

#include <meshoptimizer.h>

namespace app {

using engine::Model;

// Compares normals exactly, without a tolerance, and stops at the first mismatch. An empty mesh or
// one with no full triangle does not qualify.
bool hasFacetNormals(const std::vector<Model::Vertex>& vertices, const std::vector<std::uint32_t>& indices) {
    if (vertices.empty() || indices.size() < 3) return false;
    for (std::size_t t = 0; t + 2 < indices.size(); t += 3) {
        const float* a = vertices[indices[t]].normal;
        for (int c = 1; c < 3; ++c) {
            const float* b = vertices[indices[t + static_cast<std::size_t>(c)]].normal;
            if (a[0] != b[0] || a[1] != b[1] || a[2] != b[2]) return false;
        }
    }
    return true;
}

bool weldFacets(const std::vector<Model::Vertex>& vertices, const std::vector<std::uint32_t>& indices,
                std::vector<Model::Vertex>& weldedVertices, std::vector<std::uint32_t>& weldedIndices) {
    if (!hasFacetNormals(vertices, indices)) return false;
    // Normals are left out of the comparison, so corners of differently facing triangles merge; a
    // merged vertex's stored normal no longer fits each facet.
    const meshopt_Stream streams[] = {{vertices.front().position, sizeof(float) * 3, sizeof(Model::Vertex)},
                                      {vertices.front().uv, sizeof(float) * 2, sizeof(Model::Vertex)}};
    std::vector<std::uint32_t> remap(vertices.size());
    const std::size_t unique =
        meshopt_generateVertexRemapMulti(remap.data(), indices.data(), indices.size(), vertices.size(), streams, 2);
    weldedVertices.resize(unique);
    weldedIndices.resize(indices.size());
    meshopt_remapVertexBuffer(weldedVertices.data(), vertices.data(), vertices.size(), sizeof(Model::Vertex), remap.data());
    meshopt_remapIndexBuffer(weldedIndices.data(), indices.data(), indices.size(), remap.data());
    return true;
}

} // namespace app
