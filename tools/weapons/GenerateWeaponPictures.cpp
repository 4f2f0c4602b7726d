// Writes the pictures of the weapons and their attachments for the heads-up display
// (assets/textures/weapons/*.png): light silhouettes on a transparent ground, each made of a few
// rectangles, the same bytes on every run. The build runs it (writing only files whose bytes
// changed); `--check FOLDER` compares instead and fails when a committed picture differs.
//
//   generate-weapon-pictures FOLDER            write the pictures into FOLDER
//   generate-weapon-pictures --check FOLDER    exit 1 if any picture in FOLDER is missing or differs
#include <stb_image_write.h>

#include <cstdint>
#include <vector>

#include "GeneratedFiles.h"

namespace {

constexpr int kWidth = 128, kHeight = 64;

// A rectangle in a 128 x 64 picture, from its top-left corner.
struct Box {
    int x, y, w, h;
};

struct Picture {
    const char* file;
    std::vector<Box> boxes;
};

const std::vector<Picture> pictures = {
    {"Rifle.png", {{8, 26, 18, 10}, {26, 22, 54, 12}, {80, 25, 38, 5}, {46, 34, 8, 18}, {60, 34, 10, 12}, {40, 18, 20, 4}}},
    {"Pistol.png", {{34, 18, 62, 12}, {40, 30, 16, 26}, {56, 30, 10, 6}}},
    {"IronSights.png", {{20, 36, 88, 4}, {24, 26, 6, 10}, {98, 28, 4, 8}}},
    {"RedDot.png", {{34, 22, 60, 22}, {30, 44, 68, 6}, {58, 30, 12, 6}}},
    {"Holographic.png", {{26, 14, 76, 34}, {22, 48, 84, 6}}},
    {"MuzzleBrake.png", {{30, 24, 68, 16}, {40, 20, 6, 24}, {56, 20, 6, 24}, {72, 20, 6, 24}}},
    {"Suppressor.png", {{14, 22, 100, 20}}},
    {"MuzzleStandard.png", {{40, 26, 48, 12}}},
    {"Compensator.png", {{34, 22, 60, 20}, {50, 18, 8, 4}, {70, 18, 8, 4}}},
    {"Laser.png", {{30, 24, 44, 16}, {74, 30, 40, 4}}},
    {"VerticalGrip.png", {{40, 8, 48, 10}, {54, 18, 20, 40}}},
    {"MagazineSteel.png", {{52, 6, 24, 52}}},
    {"MagazinePolymer.png", {{50, 6, 28, 52}, {50, 54, 28, 4}}},
    {"MagazineStandard.png", {{54, 14, 20, 36}}},
    {"MagazineExtended.png", {{54, 6, 20, 52}}},
};

std::vector<std::uint8_t> pixels(const Picture& p) {
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(kWidth) * kHeight * 4, 0);
    for (const Box& b : p.boxes)
        for (int y = b.y; y < b.y + b.h && y < kHeight; ++y)
            for (int x = b.x; x < b.x + b.w && x < kWidth; ++x) {
                std::uint8_t* px = &rgba[(static_cast<std::size_t>(y) * kWidth + static_cast<std::size_t>(x)) * 4];
                px[0] = 236, px[1] = 238, px[2] = 232, px[3] = 255;
            }
    return rgba;
}

void appendBytes(void* context, void* data, int size) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(context);
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    out->insert(out->end(), bytes, bytes + size);
}

std::vector<std::uint8_t> encode(const Picture& p) {
    const std::vector<std::uint8_t> rgba = pixels(p);
    std::vector<std::uint8_t> png;
    stbi_write_png_to_func(appendBytes, &png, kWidth, kHeight, 4, rgba.data(), kWidth * 4);
    return png;
}

} // namespace

int main(int argc, char** argv) {
    std::vector<tools::GeneratedFile> files;
    for (const Picture& p : pictures) files.emplace_back(p.file, encode(p));
    return tools::writeGeneratedFiles(argc, argv, "tools/weapons/GenerateWeaponPictures.cpp", files);
}
