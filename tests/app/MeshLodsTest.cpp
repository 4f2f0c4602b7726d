/*
 * Checks app::buildMeshLods on shipped models. For a terrain tile each level is compared with the
 * one before it and with the rim of the full mesh, found by counting how many triangles share each
 * edge; for the pine no levels may come back.
 */
#include "app/desktop/MeshLods.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <tuple>

using app::MeshLod;
using engine::Model;

namespace {

// Returns null when loading fails. EXPECT_TRUE is used because ASSERT_TRUE cannot return from a
// function with a result, so callers assert the pointer before using it.
std::shared_ptr<Model> shipped(const std::string& name) {
    std::string error;
    auto model = Model::fromFile(std::filesystem::path(RIDGELINE_SOURCE_DIR) / "assets/models" / name, error);
    EXPECT_TRUE(model) << error;
    return model;
}

using Point = std::tuple<float, float, float>;

// The points of a submesh on an open edge (an edge of one triangle only), by position.
std::set<Point> openEdgePoints(const std::vector<Model::Vertex>& vertices, const std::vector<std::uint32_t>& indices) {
    // Keyed by position, not index: flat-shaded neighbours can hold separate vertices at one
    // place, and by index their shared edge would look open.
    std::map<std::pair<Point, Point>, int> edges;
    const auto at = [&](std::uint32_t i) {
        const float* p = vertices[i].position;
        return Point{p[0], p[1], p[2]};
    };
    for (std::size_t t = 0; t + 2 < indices.size(); t += 3)
        for (int e = 0; e < 3; ++e) {
            Point a = at(indices[t + e]), b = at(indices[t + (e + 1) % 3]);
            // Neighbours walk a shared edge in opposite directions. Sorting the ends makes a-b and
            // b-a one key, so an inner edge counts 2 and a rim edge 1.
            if (b < a) std::swap(a, b);
            ++edges[{a, b}];
        }
    std::set<Point> open;
    for (const auto& [edge, count] : edges)
        if (count == 1) open.insert({edge.first, edge.second});
    return open;
}

} // namespace

// A terrain tile: its levels lose triangles and gain error, and keep every point of the tile's
// rim (and of the grass's edge against the stone), so tiles and surfaces still meet.
TEST(MeshLodsTest, ATerrainTileSimplifiesWithItsRimKept) {
    const auto tile = shipped("terrain/Tile_0_1.gltf");
    ASSERT_TRUE(tile);
    const Model::Submesh& grass = tile->meshes()[0].submeshes[0];
    const std::vector<MeshLod> lods = app::buildMeshLods(grass, 3);
    ASSERT_FALSE(lods.empty());
    // Only the grass is counted, so its border with the stone is open here too and has to survive
    // like the tile's outer rim.
    const std::set<Point> rim = openEdgePoints(grass.vertices, grass.indices);
    std::size_t triangles = grass.indices.size() / 3;
    float error = 0;
    for (const MeshLod& lod : lods) {
        EXPECT_LT(lod.indices.size() / 3, triangles) << "each level has fewer triangles";
        EXPECT_GE(lod.error, error) << "and strays further";
        triangles = lod.indices.size() / 3;
        error = lod.error;
        // Points are compared as exact floats, so a rim point that moved even slightly counts as
        // lost.
        std::set<Point> points;
        for (const auto& v : lod.vertices) points.insert({v.position[0], v.position[1], v.position[2]});
        for (const Point& p : rim) EXPECT_TRUE(points.count(p)) << "a rim point is lost";
        int up = 0;
        // Judges each triangle by its first corner: a unit normal with y above 0.5 leans less than
        // 60 degrees from straight up. Of 100 triangles, at least 76 have to pass.
        for (std::size_t t = 0; t < lod.indices.size(); t += 3) up += lod.vertices[lod.indices[t]].normal[1] > 0.5f;
        EXPECT_GT(up, static_cast<int>(lod.indices.size() / 3) * 3 / 4) << "the facets' normals are the new triangles'";
    }
    EXPECT_LT(lods.front().error, 1.0f) << "the first level is within a metre of the full tile";
}

TEST(MeshLodsTest, SmallMeshesHaveNoLevels) {
    const auto pine = shipped("world/Pine.gltf");
    ASSERT_TRUE(pine);
    // Asks for three levels as the tile does, so the empty answer comes from the mesh and not from
    // the request.
    for (const auto& sub : pine->meshes()[0].submeshes) EXPECT_TRUE(app::buildMeshLods(sub, 3).empty());
}
