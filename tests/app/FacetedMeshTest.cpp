/*
 * Exercises app::weldFacets on both of its outcomes. A flat-shaded crown is accepted and comes
 * back as a shorter vertex list with new indices, and a triangle with one stray normal is refused
 * with the output left empty.
 */
#include "app/desktop/FacetedMesh.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

using engine::Model;

// A shipped low-poly tree: welded, its corners are shared and every triangle still stands on
// the same three places with the same picture coordinates.
TEST(FacetedMeshTest, AShippedLowPolyModelSharesItsCornersAndKeepsEveryTriangle) {
    std::string error;
    const auto tree = Model::fromFile(std::filesystem::path(RIDGELINE_SOURCE_DIR) / "assets/models/world/Broadleaf.gltf", error);
    ASSERT_TRUE(tree) << error;
    const Model::Submesh& crown = tree->meshes()[0].submeshes.back();
    std::vector<Model::Vertex> vertices;
    std::vector<std::uint32_t> indices;
    ASSERT_TRUE(app::weldFacets(crown.vertices, crown.indices, vertices, indices));
    EXPECT_LT(vertices.size(), crown.vertices.size() / 2);
    ASSERT_EQ(indices.size(), crown.indices.size());
    for (std::size_t i = 0; i < indices.size(); ++i) {
        // Welding renumbers the vertices, so corners are compared through both index lists. Index
        // i has to name the same corner in each, which also holds the order and winding of the
        // triangles.
        const Model::Vertex &was = crown.vertices[crown.indices[i]], &now = vertices[indices[i]];
        for (int a = 0; a < 3; ++a) EXPECT_EQ(was.position[a], now.position[a]);
        for (int a = 0; a < 2; ++a) EXPECT_EQ(was.uv[a], now.uv[a]);
    }
}

TEST(FacetedMeshTest, AMeshWithSmoothNormalsIsLeftAlone) {
    std::vector<Model::Vertex> vertices(3);
    for (int i = 0; i < 3; ++i) {
        // The corners land on (1,0,0), (0,1,0) and (0,0,1), a triangle with real area, so only the
        // normals can cause the refusal.
        vertices[static_cast<std::size_t>(i)].position[i] = 1.0f;
        vertices[static_cast<std::size_t>(i)].normal[1] = 1.0f;
    }
    vertices[2].normal[0] = 0.3f; // one corner leans: not a facet
    std::vector<Model::Vertex> welded;
    std::vector<std::uint32_t> indices;
    EXPECT_FALSE(app::weldFacets(vertices, {0, 1, 2}, welded, indices));
    EXPECT_TRUE(welded.empty());
}
