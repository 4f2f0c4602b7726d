// Writes the ridge's low-poly scenery (assets/models/world/*.gltf): two kinds of tree, a cabin, a
// tin shed, the old quarry's terraced face with its crusher, and a stretch of dirt road. Made of
// seeded shapes, the same bytes on every run; faces are turned outward by construction, so back
// faces can be culled. The materials are named after materials/world/<name>.yaml.
//
//   generate-world-models FOLDER            write the models into FOLDER
//   generate-world-models --check FOLDER    exit 1 if any model in FOLDER is missing or differs
#include "GeneratedFiles.h"
#include "models/GltfModel.h"

#include <cmath>
#include <string>
#include <vector>

namespace {

using namespace tools;

constexpr float kPi = 3.14159265f;

float dot(V3 a, V3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

// A flat convex face (corners in order around it) turned away from `inside`; the picture is laid
// on it in metres (one picture every `metres`), along the two axes the face is least tilted to.
void face(Part& p, const std::vector<V3>& corners, V3 inside, float metres = 2.0f) {
    V3 centre{0, 0, 0};
    for (const V3& c : corners) centre = centre + c;
    centre = centre * (1.0f / static_cast<float>(corners.size()));
    const V3 n = cross(corners[1] - corners[0], corners[2] - corners[0]);
    const bool flip = dot(n, centre - inside) < 0;
    const float ax = std::fabs(n.x), ay = std::fabs(n.y), az = std::fabs(n.z);
    const auto uv = [&](V3 q, float& u, float& v) {
        if (ay >= ax && ay >= az) u = q.x, v = q.z;
        else if (ax >= az) u = q.z, v = q.y;
        else u = q.x, v = q.y;
        u /= metres;
        v /= metres;
    };
    for (std::size_t i = 1; i + 1 < corners.size(); ++i) {
        V3 a = corners[0], b = corners[i], c = corners[i + 1];
        if (flip) std::swap(b, c);
        float ua, va, ub, vb, uc, vc;
        uv(a, ua, va);
        uv(b, ub, vb);
        uv(c, uc, vc);
        p.triangle(a, b, c, ua, va, ub, vb, uc, vc);
    }
}

// A solid between two rings of corners (bottom and top, in the same order), its ends closed.
void loft(Part& p, const std::vector<V3>& bottom, const std::vector<V3>& top, float metres = 2.0f, bool caps = true) {
    V3 inside{0, 0, 0};
    for (std::size_t i = 0; i < bottom.size(); ++i) inside = inside + bottom[i] + top[i];
    inside = inside * (0.5f / static_cast<float>(bottom.size()));
    const std::size_t n = bottom.size();
    for (std::size_t i = 0; i < n; ++i) {
        const std::size_t k = (i + 1) % n;
        face(p, {bottom[i], bottom[k], top[k], top[i]}, inside, metres);
    }
    if (caps) {
        face(p, bottom, inside, metres);
        face(p, top, inside, metres);
    }
}

std::vector<V3> ring(V3 centre, float radius, int sides, float turn = 0) {
    std::vector<V3> r;
    for (int i = 0; i < sides; ++i) {
        const float a = 2 * kPi * static_cast<float>(i) / static_cast<float>(sides) + turn;
        r.push_back({centre.x + std::cos(a) * radius, centre.y, centre.z + std::sin(a) * radius});
    }
    return r;
}

// An upright frustum (a cylinder when both radii agree).
void frustum(Part& p, V3 base, float bottomRadius, float topRadius, float height, int sides, float turn = 0) {
    loft(p, ring(base, bottomRadius, sides, turn), ring({base.x, base.y + height, base.z}, topRadius, sides, turn), 1.0f);
}

// An upright cone: its sides and its base.
void cone(Part& p, V3 base, float radius, float height, int sides, float turn) {
    const std::vector<V3> r = ring(base, radius, sides, turn);
    const V3 tip{base.x, base.y + height, base.z};
    const V3 inside{base.x, base.y + height * 0.3f, base.z};
    for (int i = 0; i < sides; ++i) face(p, {r[static_cast<std::size_t>(i)], r[static_cast<std::size_t>((i + 1) % sides)], tip}, inside, 1.0f);
    face(p, r, inside, 1.0f);
}

void translate(Part& p, std::size_t fromVertex, V3 by) {
    for (std::size_t i = fromVertex * 3; i < p.positions.size(); i += 3) {
        p.positions[i] += by.x;
        p.positions[i + 1] += by.y;
        p.positions[i + 2] += by.z;
    }
}

ModelSpec single(const char* file, std::vector<std::string> materials, std::vector<Part> parts) {
    ModelSpec m{file, std::move(materials), {}, {}};
    std::string name = file;
    name = name.substr(0, name.find('.'));
    m.nodes.push_back({name, {0, 0, 0}, std::move(parts), {}});
    m.roots = {0};
    return m;
}

// A pine about 8 m tall: a trunk and three tiers of needles.
ModelSpec pine() {
    Part bark = part(0), needles = part(1);
    frustum(bark, {0, 0, 0}, 0.28f, 0.16f, 2.6f, 6);
    cone(needles, {0, 1.4f, 0}, 2.3f, 3.2f, 7, 0.0f);
    cone(needles, {0, 3.2f, 0}, 1.75f, 2.8f, 7, 0.4f);
    cone(needles, {0, 5.0f, 0}, 1.15f, 2.9f, 7, 0.8f);
    return single("Pine.gltf", {"Bark", "Needles"}, {bark, needles});
}

// A broad-leaved tree about 7 m tall: a trunk, two limbs and a lumpy crown.
ModelSpec broadleaf() {
    Part bark = part(0), leaves = part(1);
    frustum(bark, {0, 0, 0}, 0.35f, 0.22f, 3.2f, 6);
    loft(bark, ring({0, 2.4f, 0}, 0.16f, 5), ring({1.1f, 3.9f, 0.3f}, 0.1f, 5), 1.0f);
    loft(bark, ring({0, 2.6f, 0}, 0.15f, 5), ring({-0.8f, 4.0f, -0.6f}, 0.1f, 5), 1.0f);
    std::size_t from = leaves.positions.size() / 3;
    boulder(leaves, {5.0f, 3.8f, 4.6f}, 41);
    translate(leaves, from, {0, 2.9f, 0});
    from = leaves.positions.size() / 3;
    boulder(leaves, {3.0f, 2.4f, 3.2f}, 43);
    translate(leaves, from, {1.2f, 4.6f, 0.5f});
    return single("Broadleaf.gltf", {"Bark", "Leaves"}, {bark, leaves});
}

// A timber-framed cabin 8 m wide (x) and 6 m deep, its door on the front (+z), a gabled roof.
ModelSpec cabin() {
    Part walls = part(0), roof = part(1), wood = part(2), glass = part(3);
    box(walls, {0, 1.5f, 0}, {8, 3, 6});
    // The gable ends and the roof's two slopes, overhanging by 0.4 m.
    face(walls, {{-4, 3, 3}, {4, 3, 3}, {0, 4.8f, 3}}, {0, 3.5f, 0});
    face(walls, {{-4, 3, -3}, {4, 3, -3}, {0, 4.8f, -3}}, {0, 3.5f, 0});
    const float t = 0.18f;
    loft(roof, {{-4.6f, 2.65f, -3.4f}, {0, 4.8f, -3.4f}, {0, 4.8f + t, -3.4f}, {-4.6f, 2.65f + t, -3.4f}},
         {{-4.6f, 2.65f, 3.4f}, {0, 4.8f, 3.4f}, {0, 4.8f + t, 3.4f}, {-4.6f, 2.65f + t, 3.4f}});
    loft(roof, {{4.6f, 2.65f, -3.4f}, {0, 4.8f, -3.4f}, {0, 4.8f + t, -3.4f}, {4.6f, 2.65f + t, -3.4f}},
         {{4.6f, 2.65f, 3.4f}, {0, 4.8f, 3.4f}, {0, 4.8f + t, 3.4f}, {4.6f, 2.65f + t, 3.4f}});
    box(wood, {0, 1.05f, 3.03f}, {1.1f, 2.1f, 0.1f}); // door
    box(wood, {0, 0.12f, 3.6f}, {2.2f, 0.24f, 1.2f}); // step
    for (const float x : {-2.6f, 2.6f}) {
        box(glass, {x, 1.7f, 3.03f}, {1.2f, 1.0f, 0.08f});
        box(wood, {x, 1.12f, 3.08f}, {1.5f, 0.12f, 0.15f}); // sill
    }
    for (const float z : {-1.5f, 1.5f}) box(glass, {4.03f, 1.7f, z}, {0.08f, 1.0f, 1.1f});
    box(walls, {2.6f, 4.3f, -1.2f}, {0.6f, 1.8f, 0.6f}); // chimney
    return single("Cabin.gltf", {"Plaster", "Roof", "Wood", "Glass"}, {walls, roof, wood, glass});
}

// A tin shed 6 m by 4 m with a lean-to roof and an open front (+z) under a lintel.
ModelSpec shed() {
    Part metal = part(0), roof = part(1);
    box(metal, {0, 1.4f, -1.95f}, {6, 2.8f, 0.1f});
    box(metal, {-2.95f, 1.5f, 0}, {0.1f, 3.0f, 4});
    box(metal, {2.95f, 1.5f, 0}, {0.1f, 3.0f, 4});
    box(metal, {0, 2.95f, 1.95f}, {6, 0.5f, 0.1f});
    loft(roof, {{-3.3f, 2.8f, -2.3f}, {3.3f, 2.8f, -2.3f}, {3.3f, 3.4f, 2.4f}, {-3.3f, 3.4f, 2.4f}},
         {{-3.3f, 2.92f, -2.3f}, {3.3f, 2.92f, -2.3f}, {3.3f, 3.52f, 2.4f}, {-3.3f, 3.52f, 2.4f}});
    return single("Shed.gltf", {"Metal", "Roof"}, {metal, roof});
}

// The old quarry around its floor at the origin: three terraced benches of stone in a horseshoe
// open toward -z (where the track comes in), a gravel floor, and a rusty crusher with its conveyor.
ModelSpec quarry() {
    Part stone = part(0), gravel = part(1), metal = part(2);
    const int segments = 10;
    const float open = 60.0f * kPi / 180.0f; // half the opening, around -z
    for (int tier = 0; tier < 3; ++tier) {
        const float inner = 22.0f + 5.5f * static_cast<float>(tier), outer = inner + 5.5f;
        const float top = 3.5f * static_cast<float>(tier + 1);
        for (int s = 0; s < segments; ++s) {
            // From the opening's one side round the back to the other.
            const float a0 = -kPi / 2 + open + (2 * kPi - 2 * open) * static_cast<float>(s) / segments;
            const float a1 = -kPi / 2 + open + (2 * kPi - 2 * open) * static_cast<float>(s + 1) / segments;
            const auto at = [](float r, float a, float y) { return V3{std::cos(a) * r, y, std::sin(a) * r}; };
            // Each stone a little uneven on top.
            const float lift = 0.6f * hash(tier * 31 + s, 5);
            loft(stone, {at(inner, a0, 0), at(outer, a0, 0), at(outer, a1, 0), at(inner, a1, 0)},
                 {at(inner, a0, top + lift), at(outer, a0, top + lift), at(outer, a1, top), at(inner, a1, top)}, 3.0f);
        }
    }
    face(gravel, ring({0, 0.03f, 0}, 22.5f, 14, 0.1f), {0, -1, 0}, 3.0f);
    // The crusher on the floor's east side, its conveyor climbing to the first bench.
    box(metal, {12, 1.6f, 6}, {3.2f, 3.2f, 3.0f});
    box(metal, {12, 3.6f, 6}, {2.2f, 0.8f, 2.0f});
    for (const float x : {10.7f, 13.3f})
        for (const float z : {4.8f, 7.2f}) box(metal, {x, 0.4f, z}, {0.3f, 0.8f, 0.3f});
    loft(metal, {{13.6f, 2.8f, 5.5f}, {13.6f, 2.8f, 6.5f}, {13.6f, 3.1f, 6.5f}, {13.6f, 3.1f, 5.5f}},
         {{21.0f, 4.0f, 11.5f}, {21.0f, 4.0f, 12.5f}, {21.0f, 4.3f, 12.5f}, {21.0f, 4.3f, 11.5f}});
    return single("Quarry.gltf", {"Rock", "Gravel", "Metal"}, {stone, gravel, metal});
}

// A dirt road 7 m wide and 120 m long along +z from its start at the origin, in 10 m pieces
// (so it lies flat on the ground as it is drawn), with grassy verges.
ModelSpec road() {
    Part dirt = part(0);
    for (int k = 0; k < 12; ++k) {
        const float z0 = 10.0f * static_cast<float>(k), z1 = z0 + 10.0f;
        face(dirt, {{-3.5f, 0.04f, z0}, {3.5f, 0.04f, z0}, {3.5f, 0.04f, z1}, {-3.5f, 0.04f, z1}}, {0, -1, z0 + 5}, 7.0f);
    }
    return single("Road.gltf", {"Road"}, {dirt});
}

} // namespace

int main(int argc, char** argv) {
    std::vector<tools::GeneratedFile> files;
    for (const ModelSpec& m : {pine(), broadleaf(), cabin(), shed(), quarry(), road()}) {
        const std::string text = write(m, "tools/world/GenerateWorldModels.cpp");
        files.emplace_back(m.file, std::vector<std::uint8_t>(text.begin(), text.end()));
    }
    return tools::writeGeneratedFiles(argc, argv, "tools/world/GenerateWorldModels.cpp", files);
}
