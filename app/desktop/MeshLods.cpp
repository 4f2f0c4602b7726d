#include "app/desktop/MeshLods.h"

#include "app/desktop/FacetedMesh.h"

#include <meshoptimizer.h>

#include <cmath>
#include <cstddef>
#include <iterator>

namespace app {

namespace {

using engine::Model;

constexpr std::size_t minimumTriangles = 64;
// Each level aims at this share of the previous one's triangles, within this much error
// (relative to the mesh's size); a level that keeps more than keepAtMost of them is not worth a
// draw of its own.
constexpr float share = 0.45f;
constexpr float errorLimit[] = {0.004f, 0.012f, 0.03f};
constexpr float keepAtMost = 0.8f;

// The unit normal of triangle a, b, c by its winding (`side` 1 or -1: which way the model's
// winding faces); `fallback` for a triangle without area.
void faceNormal(const float* a, const float* b, const float* c, float side, const float* fallback, float* out) {
    const float u[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]}, v[3] = {c[0] - a[0], c[1] - a[1], c[2] - a[2]};
    const float n[3] = {u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]};
    const float length = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
    for (int i = 0; i < 3; ++i) out[i] = length > 0.0f ? n[i] * side / length : fallback[i];
}

// Which way the submesh's winding faces: the side its triangles' own normals agree with most.
float windingSide(const Model::Submesh& s) {
    float agree = 0;
    for (std::size_t t = 0; t + 2 < s.indices.size(); t += 3) {
        const Model::Vertex &a = s.vertices[s.indices[t]], &b = s.vertices[s.indices[t + 1]], &c = s.vertices[s.indices[t + 2]];
        float n[3];
        faceNormal(a.position, b.position, c.position, 1.0f, a.normal, n);
        agree += n[0] * a.normal[0] + n[1] * a.normal[1] + n[2] * a.normal[2];
    }
    return agree < 0.0f ? -1.0f : 1.0f;
}

} // namespace

std::vector<MeshLod> buildMeshLods(const Model::Submesh& submesh, int levels) {
    std::vector<MeshLod> lods;
    const std::size_t indexCount = submesh.indices.size();
    if (indexCount / 3 < minimumTriangles || submesh.vertices.empty()) return lods;
    // Vertices at one place are one vertex to the simplifier, so a faceted mesh's triangles are
    // seen as the connected surface they form (and no copy left over at a place reads to it as a
    // seam it must keep): the surface is simplified as a compact list of places.
    std::vector<std::uint32_t> welded(indexCount);
    meshopt_generateShadowIndexBuffer(welded.data(), submesh.indices.data(), indexCount, submesh.vertices.front().position,
                                      submesh.vertices.size(), sizeof(float) * 3, sizeof(Model::Vertex));
    std::vector<std::uint32_t> placeOf(submesh.vertices.size(), ~0u), original, source(indexCount);
    std::vector<float> places;
    for (std::size_t i = 0; i < indexCount; ++i) {
        std::uint32_t& place = placeOf[welded[i]];
        if (place == ~0u) {
            place = static_cast<std::uint32_t>(original.size());
            original.push_back(welded[i]);
            const float* p = submesh.vertices[welded[i]].position;
            places.insert(places.end(), {p[0], p[1], p[2]});
        }
        source[i] = place;
    }
    const std::size_t placeCount = original.size();
    const float scale = meshopt_simplifyScale(places.data(), placeCount, sizeof(float) * 3);
    const bool facets = hasFacetNormals(submesh.vertices, submesh.indices);
    const float side = facets ? windingSide(submesh) : 1.0f;
    std::vector<std::uint32_t> simplified(indexCount);
    for (int level = 0; level < levels && level < static_cast<int>(std::size(errorLimit)); ++level) {
        const std::size_t target = static_cast<std::size_t>(static_cast<float>(source.size()) * share) / 3 * 3;
        float error = 0;
        const std::size_t kept = meshopt_simplify(simplified.data(), source.data(), source.size(), places.data(), placeCount,
                                                  sizeof(float) * 3, target, errorLimit[level], meshopt_SimplifyLockBorder, &error);
        if (kept < 3 || static_cast<float>(kept) > static_cast<float>(source.size()) * keepAtMost) break;
        MeshLod lod;
        lod.error = error * scale;
        if (facets) {
            lod.vertices.reserve(kept);
            for (std::size_t t = 0; t < kept; t += 3) {
                Model::Vertex corners[3] = {submesh.vertices[original[simplified[t]]], submesh.vertices[original[simplified[t + 1]]],
                                            submesh.vertices[original[simplified[t + 2]]]};
                float n[3];
                faceNormal(corners[0].position, corners[1].position, corners[2].position, side, corners[0].normal, n);
                for (Model::Vertex& v : corners) {
                    for (int i = 0; i < 3; ++i) v.normal[i] = n[i];
                    lod.indices.push_back(static_cast<std::uint32_t>(lod.vertices.size()));
                    lod.vertices.push_back(v);
                }
            }
        } else {
            lod.vertices = submesh.vertices;
            for (std::size_t i = 0; i < kept; ++i) lod.indices.push_back(original[simplified[i]]);
        }
        lods.push_back(std::move(lod));
        source.assign(simplified.begin(), simplified.begin() + static_cast<std::ptrdiff_t>(kept));
    }
    return lods;
}

} // namespace app
