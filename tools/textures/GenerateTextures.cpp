// Writes the game's generated pictures (assets/textures/*.png) from seeded noise: the same bytes on
// every run. The build runs it (writing only files whose bytes changed); `--check FOLDER` compares
// instead and fails when a committed picture differs from what this program makes.
//
//   generate-textures FOLDER            write the pictures into FOLDER
//   generate-textures --check FOLDER    exit 1 if any picture in FOLDER is missing or differs
#include "GeneratedFiles.h"
#include "Lattice.h"

#include <stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace {

using tools::lattice;

struct Rgb {
    float r, g, b;
};

Rgb mix(Rgb a, Rgb b, float t) { return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t}; }

float smooth(float t) { return t * t * (3.0f - 2.0f * t); }

// Value noise that tiles every `period` lattice cells.
float noise(float x, float y, int period, int seed) {
    const int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
    const float fx = smooth(x - static_cast<float>(x0)), fy = smooth(y - static_cast<float>(y0));
    auto at = [&](int i, int j) { return lattice(((i % period) + period) % period, ((j % period) + period) % period, seed); };
    const float a = at(x0, y0), b = at(x0 + 1, y0), c = at(x0, y0 + 1), d = at(x0 + 1, y0 + 1);
    return (a + (b - a) * fx) + ((c + (d - c) * fx) - (a + (b - a) * fx)) * fy;
}

// Octaves of tiling noise over a picture of `size` pixels, 0..1.
float fbm(int px, int py, int size, int baseCells, int octaves, int seed) {
    float sum = 0, amplitude = 0.5f, total = 0;
    int cells = baseCells;
    for (int o = 0; o < octaves; ++o) {
        const float s = static_cast<float>(cells) / static_cast<float>(size);
        sum += amplitude * noise(static_cast<float>(px) * s, static_cast<float>(py) * s, cells, seed + o * 101);
        total += amplitude;
        amplitude *= 0.5f;
        cells *= 2;
    }
    return sum / total;
}

using Shader = std::function<Rgb(int x, int y, int size)>;

struct Picture {
    const char* file;
    int size;
    Shader shade;
};

std::uint8_t byte(float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

// Grass over earth: broad patches of two greens, dry spots and fine blades.
Rgb ground(int x, int y, int size) {
    const float patches = fbm(x, y, size, 4, 4, 11);
    const float blades = fbm(x, y, size, 64, 2, 23);
    const float dry = fbm(x, y, size, 8, 3, 37);
    Rgb c = mix(Rgb{0.27f, 0.36f, 0.16f}, Rgb{0.39f, 0.47f, 0.22f}, smooth(patches));
    c = mix(c, Rgb{0.48f, 0.42f, 0.28f}, std::clamp((dry - 0.58f) * 4.0f, 0.0f, 0.7f));
    const float shade = 0.82f + 0.36f * blades;
    return {c.r * shade, c.g * shade, c.b * shade};
}

// Weathered stone: grey-brown grain, darker veins.
Rgb rock(int x, int y, int size) {
    const float grain = fbm(x, y, size, 8, 5, 51);
    const float vein = std::fabs(fbm(x, y, size, 4, 4, 67) - 0.5f);
    Rgb c = mix(Rgb{0.40f, 0.37f, 0.33f}, Rgb{0.62f, 0.58f, 0.52f}, grain);
    const float crack = std::clamp(1.0f - vein * 14.0f, 0.0f, 1.0f);
    return mix(c, Rgb{0.22f, 0.20f, 0.18f}, crack * 0.7f);
}

// Sun-bleached planks: four boards with grain along them and dark seams.
Rgb wood(int x, int y, int size) {
    const int board = y * 4 / size;
    const float along = fbm(x, y * 8, size, 4, 3, 71 + board * 7);
    Rgb c = mix(Rgb{0.42f, 0.30f, 0.18f}, Rgb{0.60f, 0.46f, 0.30f}, along);
    const int seam = (y * 4) % size;
    if (seam < 3) c = mix(c, Rgb{0.15f, 0.10f, 0.06f}, 0.8f);
    return c;
}

// Olive drab paint with wear, for the jeep and the rifle's furniture.
Rgb paint(int x, int y, int size) {
    const float wear = fbm(x, y, size, 16, 4, 91);
    Rgb c = mix(Rgb{0.29f, 0.31f, 0.19f}, Rgb{0.35f, 0.37f, 0.23f}, fbm(x, y, size, 4, 2, 97));
    return mix(c, Rgb{0.45f, 0.43f, 0.38f}, std::clamp((wear - 0.68f) * 5.0f, 0.0f, 1.0f));
}

// Light paint for the garage's vehicles, tinted by their body colour: a faint mottle, darker panel
// seams round the edge (each face of a vehicle takes the whole picture) and a row of rivets.
Rgb vehiclePaint(int x, int y, int size) {
    const float mottle = fbm(x, y, size, 8, 3, 131);
    const float wear = fbm(x, y, size, 16, 4, 137);
    float v = 0.9f + 0.08f * mottle - 0.22f * std::clamp((wear - 0.7f) * 5.0f, 0.0f, 1.0f);
    const int edge = std::min({x, y, size - 1 - x, size - 1 - y});
    if (edge < 2) v *= 0.55f;
    else if (edge < 4) v *= 0.8f;
    const int rx = x % 16 - 8, ry = y - 9;
    if (rx * rx + ry * ry <= 2) v *= 0.7f;
    return {v, v, v};
}

// Tyre rubber: dark, with tread blocks across it (around the wheel) and a groove down the middle.
Rgb tyre(int x, int y, int size) {
    const float grain = fbm(x, y, size, 16, 2, 149);
    float v = 0.16f + 0.05f * grain;
    if ((x * 12 / size) % 2 == 0 && std::abs(y - size / 2) > size / 10) v *= 0.55f;
    if (std::abs(y - size / 2) <= size / 32) v *= 0.5f;
    return {v, v, v * 1.05f};
}

// Bark: dark brown with vertical furrows.
Rgb bark(int x, int y, int size) {
    const float furrow = fbm(x * 6, y, size * 6, 8, 3, 111);
    const Rgb c = mix(Rgb{0.20f, 0.14f, 0.09f}, Rgb{0.38f, 0.28f, 0.19f}, furrow);
    return mix(c, Rgb{0.10f, 0.07f, 0.05f}, std::clamp((0.42f - furrow) * 4.0f, 0.0f, 0.8f));
}

// Pine needles: deep blue-green with lighter tufts.
Rgb needles(int x, int y, int size) {
    const float tuft = fbm(x, y, size, 16, 3, 121);
    return mix(Rgb{0.09f, 0.22f, 0.13f}, Rgb{0.20f, 0.36f, 0.20f}, smooth(tuft));
}

// Leaves: a warm mid green with sunlit and shaded clumps.
Rgb leaves(int x, int y, int size) {
    const float clump = fbm(x, y, size, 8, 4, 131);
    return mix(Rgb{0.17f, 0.30f, 0.10f}, Rgb{0.42f, 0.52f, 0.20f}, smooth(clump));
}

// Whitewashed boards: pale with faint horizontal seams and weathering.
Rgb plaster(int x, int y, int size) {
    const float wash = fbm(x, y, size, 8, 4, 141);
    Rgb c = mix(Rgb{0.74f, 0.70f, 0.62f}, Rgb{0.88f, 0.85f, 0.78f}, wash);
    if ((y * 8) % size < 2) c = mix(c, Rgb{0.45f, 0.42f, 0.36f}, 0.6f);
    return c;
}

// Corrugated roofing: rust-red ridges.
Rgb roof(int x, int y, int size) {
    const float ridge = 0.5f + 0.5f * std::sin(static_cast<float>(x) * 6.2831853f * 16.0f / static_cast<float>(size));
    const float rust = fbm(x, y, size, 8, 3, 151);
    const Rgb c = mix(Rgb{0.42f, 0.17f, 0.12f}, Rgb{0.58f, 0.30f, 0.18f}, rust);
    const float shade = 0.75f + 0.25f * ridge;
    return {c.r * shade, c.g * shade, c.b * shade};
}

// A dirt road: packed tan earth, two darker wheel ruts along it, pebbles.
Rgb road(int x, int y, int size) {
    const float earth = fbm(x, y, size, 8, 4, 161);
    Rgb c = mix(Rgb{0.45f, 0.38f, 0.27f}, Rgb{0.58f, 0.50f, 0.37f}, earth);
    const float across = static_cast<float>(x) / static_cast<float>(size);
    const float rut = std::min(std::fabs(across - 0.28f), std::fabs(across - 0.72f));
    c = mix(c, Rgb{0.33f, 0.27f, 0.19f}, std::clamp((0.06f - rut) * 14.0f, 0.0f, 0.6f));
    if (lattice(x, y, 167) > 0.985f) c = mix(c, Rgb{0.66f, 0.64f, 0.60f}, 0.7f);
    return c;
}

// Quarry gravel: grey chips.
Rgb gravel(int x, int y, int size) {
    const float chips = fbm(x, y, size, 32, 2, 171);
    return mix(Rgb{0.40f, 0.39f, 0.36f}, Rgb{0.62f, 0.60f, 0.56f}, chips);
}

const Picture pictures[] = {
    {"Ground.png", 256, ground},
    {"Rock.png", 128, rock},
    {"Wood.png", 128, wood},
    {"Paint.png", 128, paint},
    {"VehiclePaint.png", 128, vehiclePaint},
    {"Tyre.png", 64, tyre},
    {"Bark.png", 128, bark},
    {"Needles.png", 128, needles},
    {"Leaves.png", 128, leaves},
    {"Plaster.png", 128, plaster},
    {"Roof.png", 128, roof},
    {"Road.png", 128, road},
    {"Gravel.png", 128, gravel},
};

void appendBytes(void* context, void* data, int size) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(context);
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    out->insert(out->end(), bytes, bytes + size);
}

std::vector<std::uint8_t> encode(const Picture& p) {
    std::vector<std::uint8_t> rgb;
    rgb.reserve(static_cast<std::size_t>(p.size) * static_cast<std::size_t>(p.size) * 3);
    for (int y = 0; y < p.size; ++y)
        for (int x = 0; x < p.size; ++x) {
            const Rgb c = p.shade(x, y, p.size);
            rgb.insert(rgb.end(), {byte(c.r), byte(c.g), byte(c.b)});
        }
    std::vector<std::uint8_t> png;
    stbi_write_png_to_func(appendBytes, &png, p.size, p.size, 3, rgb.data(), p.size * 3);
    return png;
}

} // namespace

int main(int argc, char** argv) {
    std::vector<tools::GeneratedFile> files;
    for (const Picture& p : pictures) files.emplace_back(p.file, encode(p));
    return tools::writeGeneratedFiles(argc, argv, "tools/textures/GenerateTextures.cpp", files);
}
