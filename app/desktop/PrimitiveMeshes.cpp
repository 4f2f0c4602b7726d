/*
 * Builds the vertex and index lists of the built-in shapes from a few generators that append to
 * one Builder. Flat shapes are made of single faces, round ones of a profile turned about y, and
 * the cylinder closes its ends with two discs. Builder numbers vertices as they are added, so a
 * generator adds its vertices before the triangles that name them, and several generators can
 * follow one another in one mesh. buildPrimitive picks the shape and hands its coarse flag to the
 * round ones.
 */
#include "app/desktop/PrimitiveMeshes.h"

#include "engine/math/Mathf.h"
#include "engine/math/Vector3.h"

#include <cmath>

namespace app {

namespace {

using engine::Vector3;

struct Builder {
    MeshData mesh;
    std::uint16_t vertex(Vector3 p, Vector3 n, float u, float v) {
        // The count before insertion is the new vertex's index. Being 16 bits wide, it allows at
        // most 65536 vertices in a mesh; the finer sphere uses 13 * 19 = 247.
        const auto index = static_cast<std::uint16_t>(mesh.vertexCount());
        mesh.vertices.insert(mesh.vertices.end(), {p.x, p.y, p.z, n.x, n.y, n.z, u, v});
        return index;
    }
    void triangle(std::uint16_t a, std::uint16_t b, std::uint16_t c) { mesh.indices.insert(mesh.indices.end(), {a, b, c}); }
    void quad(std::uint16_t a, std::uint16_t b, std::uint16_t c, std::uint16_t d) {
        triangle(a, b, c);
        triangle(a, c, d);
    }
};

// Every triangle winds so that cross(b - a, c - a) points out of the surface: clockwise on the
// screen seen from outside, in this left-handed world.

// A flat face at `centre` facing `normal`, spanned by `u` and `v` (half extents, u x v = -normal).
void face(Builder& b, Vector3 centre, Vector3 normal, Vector3 u, Vector3 v) {
    const auto a = b.vertex(centre - u - v, normal, 0, 0);
    const auto c1 = b.vertex(centre + u - v, normal, 1, 0);
    const auto c2 = b.vertex(centre + u + v, normal, 1, 1);
    const auto d = b.vertex(centre - u + v, normal, 0, 1);
    // Going along v before u gives the outward winding: cross(2v, 2u + 2v) is 4 (v x u), which
    // points along the normal because u x v = -normal.
    b.quad(a, d, c2, c1);
}

MeshData box() {
    Builder b;
    const float h = 0.5f;
    face(b, {h, 0, 0}, {1, 0, 0}, {0, 0, h}, {0, h, 0});
    face(b, {-h, 0, 0}, {-1, 0, 0}, {0, 0, -h}, {0, h, 0});
    face(b, {0, h, 0}, {0, 1, 0}, {h, 0, 0}, {0, 0, h});
    face(b, {0, -h, 0}, {0, -1, 0}, {h, 0, 0}, {0, 0, -h});
    face(b, {0, 0, h}, {0, 0, 1}, {-h, 0, 0}, {0, h, 0});
    face(b, {0, 0, -h}, {0, 0, -1}, {h, 0, 0}, {0, h, 0});
    return b.mesh;
}

// Rings of a surface of revolution about y: `profile(t)` gives (radius, height, normal radial
// part, normal y part) for t in 0..1 from bottom to top.
template <class Profile>
void lathe(Builder& b, int rings, int segments, Profile profile) {
    const auto first = static_cast<std::uint16_t>(b.mesh.vertexCount());
    for (int r = 0; r <= rings; ++r) {
        float radius, y, nr, ny;
        profile(static_cast<float>(r) / rings, radius, y, nr, ny);
        // One vertex more than there are segments: the last lies on the first but carries u = 1
        // instead of 0, so the picture does not run backwards across the seam.
        for (int s = 0; s <= segments; ++s) {
            const float a = 2.0f * engine::mathf::pi * s / segments;
            const float c = std::cos(a), sn = std::sin(a);
            b.vertex({radius * c, y, radius * sn}, Vector3{nr * c, ny, nr * sn}, static_cast<float>(s) / segments,
                     static_cast<float>(r) / rings);
        }
    }
    const int stride = segments + 1;
    for (int r = 0; r < rings; ++r)
        for (int s = 0; s < segments; ++s) {
            const auto i0 = static_cast<std::uint16_t>(first + r * stride + s);
            const auto i1 = static_cast<std::uint16_t>(i0 + 1);
            const auto i2 = static_cast<std::uint16_t>(i0 + stride + 1);
            const auto i3 = static_cast<std::uint16_t>(i0 + stride);
            // Up first, then around: at angle 0 that is cross(+y, +z) = +x, pointing away from the
            // axis.
            b.quad(i0, i3, i2, i1);
        }
}

void disc(Builder& b, float y, float radius, float ny, int segments) {
    const auto centre = b.vertex({0, y, 0}, {0, ny, 0}, 0.5f, 0.5f);
    const auto first = static_cast<std::uint16_t>(b.mesh.vertexCount());
    for (int s = 0; s <= segments; ++s) {
        const float a = 2.0f * engine::mathf::pi * s / segments;
        b.vertex({radius * std::cos(a), y, radius * std::sin(a)}, {0, ny, 0}, 0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a));
    }
    for (int s = 0; s < segments; ++s) {
        const auto i = static_cast<std::uint16_t>(first + s);
        // The rim runs from +x towards +z, so centre, i, i + 1 faces down; the upward disc needs
        // the reverse order.
        if (ny > 0) b.triangle(centre, static_cast<std::uint16_t>(i + 1), i);
        else b.triangle(centre, i, static_cast<std::uint16_t>(i + 1));
    }
}

MeshData sphere(bool coarse) {
    Builder b;
    lathe(b, coarse ? 6 : 12, coarse ? 8 : 18, [](float t, float& radius, float& y, float& nr, float& ny) {
        // t becomes a latitude from -90 to 90 degrees: t = 0.5 gives phi 0, the equator, with
        // radius 0.5 at height 0.
        const float phi = engine::mathf::pi * (t - 0.5f);
        nr = std::cos(phi);
        ny = std::sin(phi);
        radius = 0.5f * nr;
        y = 0.5f * ny;
    });
    return b.mesh;
}

MeshData cylinder(bool coarse) {
    Builder b;
    const int segments = coarse ? 8 : 20;
    lathe(b, 1, segments, [](float t, float& radius, float& y, float& nr, float& ny) {
        radius = 0.5f;
        y = -1.0f + 2.0f * t;
        nr = 1.0f;
        ny = 0.0f;
    });
    // The caps repeat the rim's vertices because their normals point along y, not outward.
    disc(b, 1.0f, 0.5f, 1.0f, segments);
    disc(b, -1.0f, 0.5f, -1.0f, segments);
    return b.mesh;
}

MeshData capsule(bool coarse) {
    Builder b;
    // Bottom cap, the straight part and the top cap as one profile: half-spheres of radius 0.5
    // centred 0.5 below and above the middle.
    const int capRings = coarse ? 3 : 6;
    const int rings = capRings * 2 + 1;
    lathe(b, rings, coarse ? 8 : 18, [&](float t, float& radius, float& y, float& nr, float& ny) {
        // Recovers the ring number from t, rounding away the division's error. With 3 cap rings
        // there are 7 steps: rings 0 to 3 form the lower cap and 4 to 7 the upper. Rings 3 and 4
        // both have radius 0.5, at heights -0.5 and 0.5, and the band between them is the straight
        // part.
        const int r = static_cast<int>(std::lround(t * rings));
        float phi, centre;
        if (r <= capRings) {
            phi = -engine::mathf::pi / 2 + engine::mathf::pi / 2 * r / capRings;
            centre = -0.5f;
        } else {
            phi = engine::mathf::pi / 2 * (r - capRings - 1) / capRings;
            centre = 0.5f;
        }
        nr = std::cos(phi);
        ny = std::sin(phi);
        radius = 0.5f * nr;
        y = centre + 0.5f * ny;
    });
    return b.mesh;
}

MeshData plane() {
    Builder b;
    face(b, {0, 0, 0}, {0, 1, 0}, {5, 0, 0}, {0, 0, 5});
    return b.mesh;
}

MeshData quad() {
    Builder b;
    face(b, {0, 0, 0}, {0, 0, -1}, {0.5f, 0, 0}, {0, 0.5f, 0});
    return b.mesh;
}

} // namespace

MeshData buildPrimitive(engine::PrimitiveMesh mesh, bool coarse) {
    switch (mesh) {
    case engine::PrimitiveMesh::Box: return box();
    case engine::PrimitiveMesh::Sphere: return sphere(coarse);
    case engine::PrimitiveMesh::Capsule: return capsule(coarse);
    case engine::PrimitiveMesh::Cylinder: return cylinder(coarse);
    case engine::PrimitiveMesh::Plane: return plane();
    case engine::PrimitiveMesh::Quad: return quad();
    }
    // A value outside the enumeration gets a box.
    return box();
}

} // namespace app
