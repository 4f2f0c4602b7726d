/*
 * Geometry gathers in Part as plain vertex arrays, which box, cylinder and boulder extend through
 * Part::triangle, so one part can hold several shapes of one material. Parts hang on Nodes, and a
 * ModelSpec lists the nodes, which refer to one another by position in that list. Once the spec is
 * complete, write turns it into text in one pass over the meshes and a second over the nodes.
 * Nothing is kept between calls and the noise comes from a given seed, so equal input gives equal
 * text.
 */
#pragma once

// What the model generators under tools/ share: flat-shaded low-poly parts (boxes, cylinders,
// triangles with their texture coordinates), a node tree, and the glTF 2.0 text of it with its
// buffer inside as a data: URI, the same bytes on every run.
// glTF's own axes: +y up, the model's front toward +z, its right toward -x.

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace tools {


struct V3 {
    float x, y, z;
};
inline V3 operator+(V3 a, V3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
inline V3 operator-(V3 a, V3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline V3 operator*(V3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
inline V3 cross(V3 a, V3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
// A zero vector comes back as +y, so a triangle without area still gets a unit normal instead of a
// division by zero.
inline V3 normalized(V3 a) {
    const float l = std::sqrt(a.x * a.x + a.y * a.y + a.z * a.z);
    return l > 0 ? a * (1.0f / l) : V3{0, 1, 0};
}

// One primitive: flat-shaded triangles (counter-clockwise seen from outside, as glTF has them).
struct Part {
    std::vector<float> positions, normals, uvs;
    // Sixteen bits limit a part to 65,535 vertices as built here, which is 21,845 triangles; a
    // larger shape has to be split over several parts.
    std::vector<std::uint16_t> indices;
    int material = 0;
    // Corners are never shared between triangles, since each one carries its face's own normal.
    // The corner order sets that normal: (0,0,0), (1,0,0), (0,1,0) gives (0,0,1).
    void triangle(V3 a, V3 b, V3 c, float ua, float va, float ub, float vb, float uc, float vc) {
        const V3 n = normalized(cross(b - a, c - a));
        const V3 p[3] = {a, b, c};
        const float u[3] = {ua, ub, uc}, v[3] = {va, vb, vc};
        for (int i = 0; i < 3; ++i) {
            // Taken before the position goes in, while the size divided by three is still this
            // vertex's own number.
            indices.push_back(static_cast<std::uint16_t>(positions.size() / 3));
            positions.insert(positions.end(), {p[i].x, p[i].y, p[i].z});
            normals.insert(normals.end(), {n.x, n.y, n.z});
            uvs.insert(uvs.end(), {u[i], v[i]});
        }
    }
    // Split along a-c, so those two corners are stored twice. The bottom of the picture lies along
    // a-b, because v grows downward in glTF.
    void quad(V3 a, V3 b, V3 c, V3 d) { // a b c d counter-clockwise
        triangle(a, b, c, 0, 1, 1, 1, 1, 0);
        triangle(a, c, d, 0, 1, 1, 0, 0, 0);
    }
};

// A box of size `s` centred on `c`.
inline void box(Part& p, V3 c, V3 s) {
    const V3 h = s * 0.5f;
    // Turns corner signs into points: for centre (0, 0.85, 0) and size (1.8, 0.6, 4), at(1, 1, 1)
    // is (0.9, 1.15, 2).
    auto at = [&](float x, float y, float z) { return V3{c.x + x * h.x, c.y + y * h.y, c.z + z * h.z}; };
    // The four side faces start at the lower left corner as seen from outside, which keeps the
    // picture upright on them.
    p.quad(at(-1, -1, 1), at(1, -1, 1), at(1, 1, 1), at(-1, 1, 1));     // +z
    p.quad(at(1, -1, -1), at(-1, -1, -1), at(-1, 1, -1), at(1, 1, -1)); // -z
    p.quad(at(1, -1, 1), at(1, -1, -1), at(1, 1, -1), at(1, 1, 1));     // +x
    p.quad(at(-1, -1, -1), at(-1, -1, 1), at(-1, 1, 1), at(-1, 1, -1)); // -x
    p.quad(at(-1, 1, 1), at(1, 1, 1), at(1, 1, -1), at(-1, 1, -1));     // +y
    p.quad(at(-1, -1, -1), at(1, -1, -1), at(1, -1, 1), at(-1, -1, 1)); // -y
}

// A cylinder of `radius` and `length` along axis 0 (x) or 2 (z), centred on `c`, with `sides` faces.
inline void cylinder(Part& p, V3 c, float radius, float length, int axis, int sides) {
    // Corner i of the rim, at the low end for t = -1 and the high end for t = 1. For i = sides the
    // angle is a full turn, which closes the ring up to rounding.
    auto point = [&](int i, float t) {
        const float a = 6.2831853f * static_cast<float>(i) / static_cast<float>(sides);
        const float u = std::cos(a) * radius, v = std::sin(a) * radius;
        // Any axis other than 0 builds along z.
        return axis == 0 ? V3{c.x + t * length * 0.5f, c.y + u, c.z + v} : V3{c.x + u, c.y + v, c.z + t * length * 0.5f};
    };
    const V3 e0 = axis == 0 ? V3{c.x - length * 0.5f, c.y, c.z} : V3{c.x, c.y, c.z - length * 0.5f};
    const V3 e1 = axis == 0 ? V3{c.x + length * 0.5f, c.y, c.z} : V3{c.x, c.y, c.z + length * 0.5f};
    for (int i = 0; i < sides; ++i) {
        const V3 a0 = point(i, -1), b0 = point(i + 1, -1), a1 = point(i, 1), b1 = point(i + 1, 1);
        const float u0 = static_cast<float>(i) / sides, u1 = static_cast<float>(i + 1) / sides;
        // The side, and both caps (x, y, z stay a right-handed cycle along either axis).
        p.triangle(a0, b0, b1, u0, 1, u1, 1, u1, 0);
        p.triangle(a0, b1, a1, u0, 1, u1, 0, u0, 0);
        // The caps are fans round e0 and e1, wound opposite ways so that both face outward. With
        // the sides that makes four triangles per face: 10 sides give 40.
        p.triangle(e0, b0, a0, 0.5f, 0.5f, 0, 0, 1, 0);
        p.triangle(e1, a1, b1, 0.5f, 0.5f, 0, 0, 1, 0);
    }
}

// A seeded hash of an integer, 0..1.
inline float hash(int i, int seed) {
    // Unsigned arithmetic wraps by definition, so the hash is the same on each platform and a
    // negative i is allowed too.
    std::uint32_t h = static_cast<std::uint32_t>(i) * 2654435761u ^ static_cast<std::uint32_t>(seed) * 40503u;
    h = (h ^ (h >> 15)) * 2246822519u;
    h ^= h >> 13;
    return static_cast<float>(h & 0xffff) / 65535.0f;
}

// A rough boulder: a latitude-longitude sphere whose points are pushed in and out by seeded noise.
inline void boulder(Part& p, V3 size, int seed) {
    const int rings = 6, segments = 9;
    std::vector<V3> pts;
    for (int r = 0; r <= rings; ++r)
        for (int s = 0; s < segments; ++s) {
            // Runs from the bottom pole at r = 0 to the top pole at r = 6.
            const float phi = 3.14159265f * (static_cast<float>(r) / rings - 0.5f);
            const float th = 6.2831853f * static_cast<float>(s) / segments;
            // The nine points of a pole row share one id and so one k. With ids of their own they
            // would get different heights at the top and leave it open.
            const int id = (r == 0 || r == rings) ? r * 1000 : r * 100 + s;
            const float k = 0.8f + 0.35f * hash(id, seed);
            // The height starts at 0 whatever k is, so the boulder stands on y = 0. With k from
            // 0.8 to 1.15 its top lies between 0.72 and 1.035 times size.y.
            pts.push_back({std::cos(phi) * std::cos(th) * size.x * 0.5f * k, (std::sin(phi) * 0.5f + 0.5f) * size.y * k * 0.9f,
                           std::cos(phi) * std::sin(th) * size.z * 0.5f * k});
        }
    // Column 9 wraps to column 0 for the position, while the caller's u still runs on to 1, so the
    // last strip does not squeeze the picture backwards.
    auto at = [&](int r, int s) { return pts[static_cast<std::size_t>(r * segments + (s % segments))]; };
    for (int r = 0; r < rings; ++r)
        for (int s = 0; s < segments; ++s) {
            const V3 a = at(r, s), b = at(r, s + 1), c = at(r + 1, s + 1), d = at(r + 1, s);
            const float u0 = static_cast<float>(s) / segments, u1 = static_cast<float>(s + 1) / segments;
            const float v0 = static_cast<float>(r) / rings, v1 = static_cast<float>(r + 1) / rings;
            // At a pole two of the four corners coincide, so the triangle that would have no area
            // is skipped. That leaves 90: one per segment in the two end bands, two in the four
            // between.
            if (r > 0) p.triangle(a, d, b, u0, v0, u0, v1, u1, v0);
            if (r + 1 < rings) p.triangle(b, d, c, u1, v0, u0, v1, u1, v1);
        }
}

struct Node {
    std::string name;
    V3 translation{0, 0, 0};
    std::vector<Part> parts; // the node's mesh (none when empty)
    // Positions in ModelSpec::nodes. They may name nodes added later, as they are not read until
    // write runs.
    std::vector<int> children;
};

struct ModelSpec {
    // A borrowed pointer for the caller to name the output by; the text must outlive the spec, as
    // a string literal does.
    const char* file;
    // Part::material is a position in this list, so the order matters.
    std::vector<std::string> materials;
    std::vector<Node> nodes;
    std::vector<int> roots;
};

inline std::string base64(const std::vector<std::uint8_t>& bytes) {
    static const char* table = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        // Packs three bytes into 24 bits, with zeros for those past the end. A lone 255 gives the
        // values 63 and 48, then padding: "/w==".
        const std::uint32_t n = (bytes[i] << 16) | ((i + 1 < bytes.size() ? bytes[i + 1] : 0) << 8) |
                                (i + 2 < bytes.size() ? bytes[i + 2] : 0);
        out += table[(n >> 18) & 63];
        out += table[(n >> 12) & 63];
        out += i + 1 < bytes.size() ? table[(n >> 6) & 63] : '=';
        out += i + 2 < bytes.size() ? table[n & 63] : '=';
    }
    return out;
}

// Six significant digits turn the float nearest 0.42 back into "0.42". The value must be finite,
// since JSON has no form for infinity or NaN.
inline std::string num(float v) {
    char b[32];
    std::snprintf(b, sizeof b, "%.6g", static_cast<double>(v));
    return b;
}

// The model as glTF 2.0 JSON with its one buffer inside as a data: URI; `generator` names the program.
inline std::string write(const ModelSpec& m, const std::string& generator) {
    std::vector<std::uint8_t> buffer;
    std::string views, accessors, meshes, nodes;
    int viewCount = 0, accessorCount = 0, meshCount = 0;
    // Appends one block and returns its view number. The bytes are copied as they lie in memory,
    // so the host must be little-endian, as glTF buffers are.
    auto add = [&](const void* data, std::size_t bytes, int target) {
        while (buffer.size() % 4) buffer.push_back(0);
        // Read after the padding, so blocks start at multiples of 4: three indices take 6 bytes
        // and the next block begins 2 bytes later. The padding is not counted in byteLength.
        const std::size_t offset = buffer.size();
        buffer.insert(buffer.end(), static_cast<const std::uint8_t*>(data), static_cast<const std::uint8_t*>(data) + bytes);
        views += std::string(viewCount ? "," : "") + "{\"buffer\":0,\"byteOffset\":" + std::to_string(offset) +
                 ",\"byteLength\":" + std::to_string(bytes) + ",\"target\":" + std::to_string(target) + "}";
        return viewCount++;
    };
    // `extra` is pasted in before the closing brace, so it must be empty or begin with a comma.
    auto accessor = [&](int view, int componentType, std::size_t count, const char* type, const std::string& extra) {
        accessors += std::string(accessorCount ? "," : "") + "{\"bufferView\":" + std::to_string(view) +
                     ",\"componentType\":" + std::to_string(componentType) + ",\"count\":" + std::to_string(count) +
                     ",\"type\":\"" + type + "\"" + extra + "}";
        return accessorCount++;
    };
    // Mesh numbers skip nodes without parts, so they differ from node numbers: behind an empty
    // root, node 1 has mesh 0. The node pass below needs this table complete.
    std::vector<int> meshOf(m.nodes.size(), -1);
    for (std::size_t n = 0; n < m.nodes.size(); ++n) {
        if (m.nodes[n].parts.empty()) continue;
        std::string primitives;
        for (const Part& p : m.nodes[n].parts) {
            // The bounds start inside out, so the first vertex replaces them; a part must
            // therefore hold at least one triangle.
            float lo[3] = {1e9f, 1e9f, 1e9f}, hi[3] = {-1e9f, -1e9f, -1e9f};
            for (std::size_t i = 0; i < p.positions.size(); ++i) {
                lo[i % 3] = std::fmin(lo[i % 3], p.positions[i]);
                hi[i % 3] = std::fmax(hi[i % 3], p.positions[i]);
            }
            const std::size_t count = p.positions.size() / 3;
            // glTF requires min and max on positions, but not on the other attributes.
            const int pos = accessor(add(p.positions.data(), p.positions.size() * 4, 34962), 5126, count, "VEC3",
                                     ",\"min\":[" + num(lo[0]) + "," + num(lo[1]) + "," + num(lo[2]) + "],\"max\":[" +
                                         num(hi[0]) + "," + num(hi[1]) + "," + num(hi[2]) + "]");
            const int nor = accessor(add(p.normals.data(), p.normals.size() * 4, 34962), 5126, count, "VEC3", "");
            const int uv = accessor(add(p.uvs.data(), p.uvs.size() * 4, 34962), 5126, count, "VEC2", "");
            // Indices count from the part's own first vertex and need no shifting, because each
            // part has its own accessors.
            const int idx = accessor(add(p.indices.data(), p.indices.size() * 2, 34963), 5123, p.indices.size(), "SCALAR", "");
            primitives += std::string(primitives.empty() ? "" : ",") + "{\"attributes\":{\"POSITION\":" + std::to_string(pos) +
                          ",\"NORMAL\":" + std::to_string(nor) + ",\"TEXCOORD_0\":" + std::to_string(uv) +
                          "},\"indices\":" + std::to_string(idx) + ",\"material\":" + std::to_string(p.material) + "}";
        }
        meshes += std::string(meshCount ? "," : "") + "{\"name\":\"" + m.nodes[n].name + "\",\"primitives\":[" + primitives + "]}";
        meshOf[n] = meshCount++;
    }
    for (std::size_t n = 0; n < m.nodes.size(); ++n) {
        const Node& node = m.nodes[n];
        nodes += std::string(n ? "," : "") + "{\"name\":\"" + node.name + "\"";
        if (meshOf[n] >= 0) nodes += ",\"mesh\":" + std::to_string(meshOf[n]);
        // A missing translation means zero in glTF.
        if (node.translation.x != 0 || node.translation.y != 0 || node.translation.z != 0)
            nodes += ",\"translation\":[" + num(node.translation.x) + "," + num(node.translation.y) + "," + num(node.translation.z) + "]";
        // glTF does not allow an empty children array, so the key is left out for a leaf.
        if (!node.children.empty()) {
            nodes += ",\"children\":[";
            for (std::size_t c = 0; c < node.children.size(); ++c) nodes += (c ? "," : "") + std::to_string(node.children[c]);
            nodes += "]";
        }
        nodes += "}";
    }
    std::string materials;
    for (std::size_t i = 0; i < m.materials.size(); ++i)
        materials += std::string(i ? "," : "") + "{\"name\":\"" + m.materials[i] + "\"}";
    std::string roots;
    for (std::size_t i = 0; i < m.roots.size(); ++i) roots += (i ? "," : "") + std::to_string(m.roots[i]);
    // The buffer is complete by now; its byteLength counts the raw bytes, not the longer base64
    // text.
    return "{\"asset\":{\"version\":\"2.0\",\"generator\":\"Ridgeline " + generator + "\"},"
           "\"scene\":0,\"scenes\":[{\"nodes\":[" + roots + "]}],\"nodes\":[" + nodes + "],\"meshes\":[" + meshes +
           "],\"materials\":[" + materials + "],\"accessors\":[" + accessors + "],\"bufferViews\":[" + views +
           "],\"buffers\":[{\"byteLength\":" + std::to_string(buffer.size()) +
           ",\"uri\":\"data:application/octet-stream;base64," + base64(buffer) + "\"}]}\n";
}

// The number is written out unchecked, so it must be below the size of the spec's materials.
inline Part part(int material) {
    Part p;
    p.material = material;
    return p;
}

} // namespace tools
