// Writes the garage's vehicles as low-poly glTF models (assets/models/vehicles/*.gltf): the free
// jeep, the pickup and the six-wheeled truck, the same bytes on every run. The garage shows them on
// its turntable and the jeep levels drive them, so each has the same node tree:
//
//   <Vehicle>             the root, on the ground at y = 0, its front toward +z
//     Body                the paintwork alone (one submesh: the tinted body material)
//     Trim                bumpers, grille, seats, bars (Trim), the windows (Glass), the lamps (Lamp)
//     Wheel FL, Wheel FR, Wheel RL, Wheel RR (and Wheel ML, Wheel MR on the truck)
//                         a tyre and its hub round the node's origin, the axle along x
//
// glTF's right is -x, so the left wheels sit at +x.
// Materials by name: "garage/<Vehicle>Body", "garage/Trim", "Glass", "garage/Lamp", "garage/Tyre"
// (and "garage/Canvas" for the truck's tilt), the files of those names under assets/materials/.
// The wheel places and radii here are the ones the vehicle rig's suspension uses
// (assets/templates/vehicle/Jeep.yaml).
//
//   generate-vehicles FOLDER            write the models into FOLDER
//   generate-vehicles --check FOLDER    exit 1 if any model in FOLDER is missing or differs
#include "GeneratedFiles.h"
#include "models/GltfModel.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace tools;

enum Slot { Body = 0, Trim = 1, Glass = 2, Lamp = 3, Tyre = 4, Canvas = 5 };

float dot(V3 a, V3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

// A triangle facing away from `inside` (the shape's centre), whatever order its corners come in.
void outward(Part& p, V3 a, V3 b, V3 c, V3 inside, float ua, float va, float ub, float vb, float uc, float vc) {
    const V3 centre = (a + b + c) * (1.0f / 3.0f);
    if (dot(cross(b - a, c - a), centre - inside) >= 0) p.triangle(a, b, c, ua, va, ub, vb, uc, vc);
    else p.triangle(a, c, b, ua, va, uc, vc, ub, vb);
}

// A convex side profile (z, y pairs, in order round its edge) extruded across x from x0 to x1: the
// sloped bonnets, cabs and tubs. The sides take the whole picture; the faces round the edge take
// it along their length.
void prism(Part& p, const std::vector<std::pair<float, float>>& profile, float x0, float x1) {
    float zLo = 1e9f, zHi = -1e9f, yLo = 1e9f, yHi = -1e9f, zc = 0, yc = 0;
    for (const auto& [z, y] : profile) {
        zLo = std::min(zLo, z), zHi = std::max(zHi, z), yLo = std::min(yLo, y), yHi = std::max(yHi, y);
        zc += z, yc += y;
    }
    const float n = static_cast<float>(profile.size());
    const V3 inside{(x0 + x1) * 0.5f, yc / n, zc / n};
    const auto u = [&](float z) { return (z - zLo) / std::max(zHi - zLo, 1e-4f); };
    const auto v = [&](float y) { return 1.0f - (y - yLo) / std::max(yHi - yLo, 1e-4f); };
    for (std::size_t i = 1; i + 1 < profile.size(); ++i)
        for (const float x : {x0, x1}) {
            const auto& [za, ya] = profile[0];
            const auto& [zb, yb] = profile[i];
            const auto& [zd, yd] = profile[i + 1];
            outward(p, {x, ya, za}, {x, yb, zb}, {x, yd, zd}, inside, u(za), v(ya), u(zb), v(yb), u(zd), v(yd));
        }
    for (std::size_t i = 0; i < profile.size(); ++i) {
        const auto& [za, ya] = profile[i];
        const auto& [zb, yb] = profile[(i + 1) % profile.size()];
        const V3 a{x0, ya, za}, b{x0, yb, zb}, c{x1, yb, zb}, d{x1, ya, za};
        outward(p, a, b, c, inside, 0, 1, 1, 1, 1, 0);
        outward(p, a, c, d, inside, 0, 1, 1, 0, 0, 0);
    }
}

// The same profile on both sides of the middle: a part as wide as `width`.
void prismAcross(Part& p, const std::vector<std::pair<float, float>>& profile, float width) {
    prism(p, profile, -width * 0.5f, width * 0.5f);
}

// A round lamp facing forward (+z) or back.
void lamp(Part& p, V3 at, float radius) { cylinder(p, at, radius, 0.06f, 2, 8); }

struct Wheel {
    const char* name;
    V3 at;
};

// A tyre (its own submesh) with a hub standing out of it on both sides.
Node wheel(const Wheel& w, float radius, float width) {
    Part tyre = part(Tyre), hub = part(Trim);
    cylinder(tyre, {0, 0, 0}, radius, width, 0, 14);
    cylinder(hub, {0, 0, 0}, radius * 0.55f, width + 0.04f, 0, 8);
    return {w.name, w.at, {tyre, hub}, {}};
}

// The root, its Body and Trim, and its wheels, in the order the file lists them.
ModelSpec vehicle(const char* file, const std::string& name, bool canvas, Part body, std::vector<Part> trim,
                  const std::vector<Wheel>& wheels, float radius, float width) {
    std::vector<std::string> materials = {"garage/" + name + "Body", "garage/Trim", "Glass", "garage/Lamp", "garage/Tyre"};
    if (canvas) materials.push_back("garage/Canvas");
    ModelSpec m{file, materials, {}, {}};
    Node root{name, {0, 0, 0}, {}, {}};
    for (int i = 1; i <= 2 + static_cast<int>(wheels.size()); ++i) root.children.push_back(i);
    m.nodes.push_back(root);
    m.nodes.push_back({"Body", {0, 0, 0}, {std::move(body)}, {}});
    // Empty submeshes are left out (a vehicle without lamps of its own, say).
    std::erase_if(trim, [](const Part& p) { return p.indices.empty(); });
    m.nodes.push_back({"Trim", {0, 0, 0}, std::move(trim), {}});
    for (const Wheel& w : wheels) m.nodes.push_back(wheel(w, radius, width));
    m.roots = {0};
    return m;
}

// The free jeep: open-topped, 1.9 wide and 4.2 long, a raked windscreen, a roll bar and a spare
// wheel on its tail.
ModelSpec jeep() {
    Part body = part(Body), trim = part(Trim), glass = part(Glass), lamps = part(Lamp), spare = part(Tyre);
    prismAcross(body, {{-2.0f, 0.55f}, {2.0f, 0.55f}, {2.1f, 0.95f}, {2.0f, 1.2f}, {0.7f, 1.3f}, {-2.0f, 1.25f}}, 1.8f);
    for (const float x : {-0.82f, 0.82f}) // wings over the wheels
        for (const float z : {1.35f, -1.35f}) box(body, {x, 1.05f, z}, {0.28f, 0.12f, 1.05f});
    box(trim, {0, 0.7f, 2.18f}, {1.95f, 0.22f, 0.16f});  // front bumper
    box(trim, {0, 0.7f, -2.08f}, {1.95f, 0.2f, 0.14f});  // rear bumper
    box(trim, {0, 0.95f, 2.11f}, {1.0f, 0.3f, 0.04f});   // grille
    box(trim, {0.45f, 1.45f, -0.5f}, {0.6f, 0.35f, 0.6f}); // seats
    box(trim, {-0.45f, 1.45f, -0.5f}, {0.6f, 0.35f, 0.6f});
    box(trim, {0.45f, 1.75f, -0.78f}, {0.6f, 0.5f, 0.1f});
    box(trim, {-0.45f, 1.75f, -0.78f}, {0.6f, 0.5f, 0.1f});
    box(trim, {0, 2.05f, -1.45f}, {1.7f, 0.08f, 0.08f}); // roll bar
    box(trim, {0.82f, 1.65f, -1.45f}, {0.08f, 0.8f, 0.08f});
    box(trim, {-0.82f, 1.65f, -1.45f}, {0.08f, 0.8f, 0.08f});
    prismAcross(glass, {{0.62f, 1.3f}, {0.7f, 1.3f}, {0.42f, 1.85f}, {0.34f, 1.85f}}, 1.6f); // windscreen
    for (const float x : {-0.62f, 0.62f}) lamp(lamps, {x, 1.0f, 2.13f}, 0.12f);
    cylinder(spare, {0, 1.05f, -2.3f}, 0.38f, 0.26f, 2, 12);
    return vehicle("Jeep.gltf", "Jeep", false, std::move(body), {std::move(trim), std::move(glass), std::move(lamps), std::move(spare)},
                   {{"Wheel FL", {0.95f, 0.45f, 1.35f}}, {"Wheel FR", {-0.95f, 0.45f, 1.35f}}, {"Wheel RL", {0.95f, 0.45f, -1.35f}},
                    {"Wheel RR", {-0.95f, 0.45f, -1.35f}}},
                   0.45f, 0.32f);
}

// The pickup: a closed cab with glass all round and an open bed, 2.0 wide and 5.0 long.
ModelSpec pickup() {
    Part body = part(Body), trim = part(Trim), glass = part(Glass), lamps = part(Lamp);
    prismAcross(body, {{-2.5f, 0.6f}, {2.45f, 0.6f}, {2.55f, 1.0f}, {2.45f, 1.25f}, {1.1f, 1.35f}, {-2.5f, 1.35f}}, 2.0f);
    prismAcross(body, {{-0.7f, 1.35f}, {1.1f, 1.35f}, {0.95f, 1.6f}, {-0.7f, 1.6f}}, 1.96f); // cab below the windows
    prismAcross(glass, {{-0.65f, 1.6f}, {0.95f, 1.6f}, {0.55f, 2.1f}, {-0.6f, 2.1f}}, 1.84f);
    prismAcross(body, {{-0.68f, 2.1f}, {0.58f, 2.1f}, {0.52f, 2.18f}, {-0.66f, 2.18f}}, 1.9f); // roof
    for (const float x : {-0.96f, 0.96f}) box(body, {x, 1.6f, -1.65f}, {0.08f, 0.5f, 1.7f}); // bed sides
    box(body, {0, 1.6f, -2.46f}, {2.0f, 0.5f, 0.08f});    // tailgate
    box(trim, {0, 1.37f, -1.6f}, {1.84f, 0.04f, 1.72f}); // bed floor
    box(trim, {0, 0.72f, 2.6f}, {2.05f, 0.24f, 0.16f});  // bumpers
    box(trim, {0, 0.72f, -2.55f}, {2.05f, 0.22f, 0.14f});
    box(trim, {0, 1.0f, 2.53f}, {1.2f, 0.32f, 0.04f});   // grille
    for (const float x : {-0.72f, 0.72f}) lamp(lamps, {x, 1.02f, 2.52f}, 0.13f);
    return vehicle("Pickup.gltf", "Pickup", false, std::move(body), {std::move(trim), std::move(glass), std::move(lamps)},
                   {{"Wheel FL", {1.0f, 0.5f, 1.65f}}, {"Wheel FR", {-1.0f, 0.5f, 1.65f}}, {"Wheel RL", {1.0f, 0.5f, -1.6f}},
                    {"Wheel RR", {-1.0f, 0.5f, -1.6f}}},
                   0.5f, 0.34f);
}

// The truck: a cab over the front axle, a flat bed under a canvas tilt, two rear axles; 2.4 wide and
// 6.5 long.
ModelSpec truck() {
    Part body = part(Body), trim = part(Trim), glass = part(Glass), lamps = part(Lamp), tilt = part(Canvas);
    prismAcross(trim, {{-3.2f, 0.75f}, {3.1f, 0.75f}, {3.1f, 1.0f}, {-3.2f, 1.0f}}, 1.2f); // chassis rails
    prismAcross(body, {{1.6f, 1.0f}, {3.25f, 1.0f}, {3.3f, 1.6f}, {3.2f, 2.0f}, {1.6f, 2.0f}}, 2.4f); // cab
    prismAcross(glass, {{1.75f, 2.0f}, {3.15f, 2.0f}, {2.95f, 2.6f}, {1.75f, 2.6f}}, 2.3f);
    prismAcross(body, {{1.65f, 2.6f}, {3.0f, 2.6f}, {2.95f, 2.72f}, {1.65f, 2.72f}}, 2.4f); // roof
    box(body, {0, 1.2f, -1.2f}, {2.4f, 0.3f, 4.0f});              // bed
    for (const float x : {-1.16f, 1.16f}) box(body, {x, 1.55f, -1.2f}, {0.08f, 0.4f, 4.0f}); // drop sides
    box(body, {0, 1.55f, -3.16f}, {2.4f, 0.4f, 0.08f});
    prismAcross(tilt, {{-3.15f, 1.75f}, {0.75f, 1.75f}, {0.75f, 2.75f}, {0.45f, 3.05f}, {-2.85f, 3.05f}, {-3.15f, 2.75f}}, 2.36f);
    box(trim, {0, 0.85f, 3.35f}, {2.45f, 0.3f, 0.2f}); // bumper
    box(trim, {0, 1.45f, 3.29f}, {1.4f, 0.5f, 0.04f}); // grille
    box(trim, {0, 1.05f, 1.35f}, {2.2f, 0.2f, 0.4f});  // step
    for (const float x : {-1.22f, 1.22f}) box(trim, {x, 1.1f, 2.1f}, {0.1f, 0.14f, 1.1f}); // front wings
    for (const float x : {-0.85f, 0.85f}) lamp(lamps, {x, 1.3f, 3.29f}, 0.14f);
    for (const float x : {-0.9f, 0.9f}) box(lamps, {x, 1.2f, -3.22f}, {0.3f, 0.12f, 0.04f}); // tail lamps
    return vehicle("Truck.gltf", "Truck", true, std::move(body), {std::move(trim), std::move(glass), std::move(lamps), std::move(tilt)},
                   {{"Wheel FL", {1.1f, 0.6f, 2.1f}}, {"Wheel FR", {-1.1f, 0.6f, 2.1f}}, {"Wheel ML", {1.1f, 0.6f, -1.0f}},
                    {"Wheel MR", {-1.1f, 0.6f, -1.0f}}, {"Wheel RL", {1.1f, 0.6f, -2.35f}}, {"Wheel RR", {-1.1f, 0.6f, -2.35f}}},
                   0.6f, 0.4f);
}

} // namespace

int main(int argc, char** argv) {
    std::vector<tools::GeneratedFile> files;
    for (const ModelSpec& m : {jeep(), pickup(), truck()}) {
        const std::string text = write(m, "tools/vehicles/GenerateVehicles.cpp");
        files.emplace_back(m.file, std::vector<std::uint8_t>(text.begin(), text.end()));
    }
    return tools::writeGeneratedFiles(argc, argv, "tools/vehicles/GenerateVehicles.cpp", files);
}
