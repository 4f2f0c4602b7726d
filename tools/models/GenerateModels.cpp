// Writes the game's generated low-poly models (assets/models/*.gltf, glTF 2.0 with their buffers
// inside as data: URIs) from boxes, cylinders and a seeded rough sphere: the same bytes on every
// run. The build runs it (writing only files whose bytes changed); `--check FOLDER` compares instead.
// glTF's own axes: +y up, the model's front toward +z, its right toward -x.
//
//   generate-models FOLDER            write the models into FOLDER
//   generate-models --check FOLDER    exit 1 if any model in FOLDER is missing or differs
#include "GeneratedFiles.h"
#include "models/GltfModel.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using namespace tools;

// Three boulders of different shapes, side by side as children of one root (placed one by one).
ModelSpec rocks() {
    ModelSpec m{"Rocks.gltf", {"Rock"}, {}, {}};
    m.nodes.push_back({"Rocks", {0, 0, 0}, {}, {1, 2, 3}});
    const V3 sizes[3] = {{3, 2.2f, 2.6f}, {1.6f, 1.1f, 1.9f}, {2.2f, 2.8f, 2.0f}};
    for (int i = 0; i < 3; ++i) {
        Part p = part(0);
        boulder(p, sizes[i], 7 + i * 13);
        m.nodes.push_back({"Boulder " + std::to_string(i + 1), {static_cast<float>(i) * 4.0f - 4.0f, 0, 0}, {p}, {}});
    }
    m.roots = {0};
    return m;
}

// An open-topped utility jeep, 1.9 wide and 4.2 long, wheels on the ground at y = 0.
ModelSpec jeep() {
    ModelSpec m{"Jeep.gltf", {"Jeep", "Tyre", "Glass"}, {}, {}};
    Part body = part(0), glass = part(2);
    box(body, {0, 0.85f, 0}, {1.8f, 0.6f, 4.0f});     // tub
    box(body, {0, 1.2f, 1.2f}, {1.7f, 0.25f, 1.5f});  // bonnet
    box(body, {0, 0.75f, 2.05f}, {1.9f, 0.35f, 0.2f}); // bumper
    box(body, {0, 0.75f, -2.05f}, {1.9f, 0.3f, 0.2f});
    box(body, {0.45f, 1.35f, -0.6f}, {0.6f, 0.5f, 0.6f}); // seats
    box(body, {-0.45f, 1.35f, -0.6f}, {0.6f, 0.5f, 0.6f});
    box(body, {0, 1.75f, -1.5f}, {1.7f, 0.08f, 0.08f}); // roll bar
    box(body, {0.82f, 1.45f, -1.5f}, {0.08f, 0.6f, 0.08f});
    box(body, {-0.82f, 1.45f, -1.5f}, {0.08f, 0.6f, 0.08f});
    box(glass, {0, 1.6f, 0.4f}, {1.6f, 0.5f, 0.05f}); // windscreen
    m.nodes.push_back({"Jeep", {0, 0, 0}, {}, {1, 2, 3, 4, 5}});
    m.nodes.push_back({"Body", {0, 0, 0}, {body, glass}, {}});
    const V3 wheels[4] = {{0.95f, 0.42f, 1.35f}, {-0.95f, 0.42f, 1.35f}, {0.95f, 0.42f, -1.35f}, {-0.95f, 0.42f, -1.35f}};
    const char* names[4] = {"Wheel Front Left", "Wheel Front Right", "Wheel Rear Left", "Wheel Rear Right"};
    for (int i = 0; i < 4; ++i) {
        Part tyre = part(1);
        cylinder(tyre, {0, 0, 0}, 0.42f, 0.32f, 0, 10);
        m.nodes.push_back({names[i], wheels[i], {tyre}, {}});
    }
    m.roots = {0};
    return m;
}

// A first-person rifle along +z (its muzzle), about 0.9 long, the grip at the origin.
ModelSpec rifle() {
    ModelSpec m{"Rifle.gltf", {"Gunmetal", "Wood"}, {}, {}};
    Part metal = part(0), wood = part(1);
    box(metal, {0, 0.06f, 0.1f}, {0.06f, 0.09f, 0.42f});  // receiver
    cylinder(metal, {0, 0.08f, 0.55f}, 0.014f, 0.5f, 2, 8); // barrel
    box(metal, {0, 0.13f, 0.12f}, {0.03f, 0.03f, 0.18f});  // sight rail
    box(metal, {0, -0.05f, 0.16f}, {0.04f, 0.14f, 0.07f}); // magazine
    box(wood, {0, -0.04f, -0.02f}, {0.045f, 0.11f, 0.05f}); // grip
    box(wood, {0, 0.03f, -0.28f}, {0.05f, 0.1f, 0.26f});  // stock
    box(wood, {0, 0.055f, 0.38f}, {0.07f, 0.06f, 0.2f});  // fore-end
    m.nodes.push_back({"Rifle", {0, 0, 0}, {metal, wood}, {}});
    m.roots = {0};
    return m;
}

} // namespace

int main(int argc, char** argv) {
    std::vector<tools::GeneratedFile> files;
    for (const ModelSpec& m : {rocks(), jeep(), rifle()}) {
        const std::string text = write(m, "tools/models/GenerateModels.cpp");
        files.emplace_back(m.file, std::vector<std::uint8_t>(text.begin(), text.end()));
    }
    return tools::writeGeneratedFiles(argc, argv, "tools/models/GenerateModels.cpp", files);
}
