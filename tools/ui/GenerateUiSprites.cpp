// Writes the interface's pictures (assets/textures/ui/*.png): light shapes with soft edges on a
// transparent ground, which the images tint with their colour, the same bytes on every run. The
// build runs it (writing only files whose bytes changed); `--check FOLDER` compares instead and
// fails when a committed picture differs.
//
//   Panel.png    64 x 64, corners of radius 18, a lighter 3-pixel rim (sliced, border 24)
//   Button.png   64 x 64, corners of radius 16, lit from above, a darker lower lip (sliced, border 24)
//   Frame.png    64 x 64, the panel's outline alone, 4 pixels wide (sliced, border 24)
//   BarFill.png  64 x 16, a bar's fill: lighter along its top (stretched or filled)
//   Circle.png   128 x 128, a disc with a lighter rim (round buttons, the joystick, icons)
//   Ring.png     128 x 128, a ring 16 pixels wide (radial fills: timers, signal icons)
//   GuideLine.png 256 x 128, the map's guide line: a flip-book of 8 x 4 cells of 32 pixels, shown one
//                cell per four line widths (scale 1/32, 1/4, tiled along the line). Every row is the same
//                band of 7 chevrons over its 8 cells, so each next cell shows the chevrons 1/8 of
//                their spacing further along: stepping through the cells moves them toward the line's
//                far end, smoothly, and filtering across cells blends like-for-like.
//
//   generate-ui-sprites FOLDER            write the pictures into FOLDER
//   generate-ui-sprites --check FOLDER    exit 1 if any picture in FOLDER is missing or differs
#include <stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "GeneratedFiles.h"

namespace {

// What a shape gives a pixel (its centre at x, y from the top-left corner): how much of it the
// shape covers (0..1) and how light it is there (0..1, multiplied by the image's colour).
struct Shade {
    float coverage;
    float light;
};
using Shape = std::function<Shade(float x, float y)>;

// The signed distance from a point to a rectangle of `w` x `h` with corners of radius `r`
// (negative inside).
float roundedBox(float x, float y, float w, float h, float r) {
    const float qx = std::abs(x - w * 0.5f) - (w * 0.5f - r);
    const float qy = std::abs(y - h * 0.5f) - (h * 0.5f - r);
    const float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
    return outside + std::min(std::max(qx, qy), 0.0f) - r;
}

// Coverage of a pixel by the inside of a distance field: a one-pixel soft edge.
float inside(float distance) { return std::clamp(0.5f - distance, 0.0f, 1.0f); }

std::uint8_t byte(float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

std::vector<std::uint8_t> encode(int w, int h, const Shape& shape) {
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const Shade s = shape(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
            std::uint8_t* px = &rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)) * 4];
            // Transparent pixels keep the shape's light, so filtering does not darken the edges.
            px[0] = px[1] = px[2] = byte(s.light);
            px[3] = byte(s.coverage);
        }
    std::vector<std::uint8_t> png;
    stbi_write_png_to_func(
        [](void* context, void* data, int size) {
            auto* out = static_cast<std::vector<std::uint8_t>*>(context);
            out->insert(out->end(), static_cast<std::uint8_t*>(data), static_cast<std::uint8_t*>(data) + size);
        },
        &png, w, h, 4, rgba.data(), w * 4);
    return png;
}

Shade panel(float x, float y) {
    const float d = roundedBox(x, y, 64, 64, 18);
    return {inside(d), d > -3.0f ? 1.0f : 0.86f};
}

Shade button(float x, float y) {
    const float d = roundedBox(x, y, 64, 64, 16);
    // Lit from above, darker towards the bottom; the lower lip darker still.
    float light = 1.0f - 0.16f * (y / 64.0f);
    if (y > 56.0f && d > -8.0f) light *= 0.78f;
    if (y < 8.0f && d > -2.0f) light = 1.0f;
    return {inside(d), light};
}

Shade frame(float x, float y) {
    const float d = roundedBox(x, y, 64, 64, 18);
    return {inside(d) * inside(-d - 4.0f), 1.0f};
}

Shade barFill(float, float y) {
    const float light = y < 3.0f ? 1.0f : 0.92f - 0.2f * (y / 16.0f);
    return {1.0f, light};
}

Shade circle(float x, float y) {
    const float r = std::hypot(x - 64.0f, y - 64.0f);
    return {inside(r - 62.0f), r > 56.0f ? 1.0f : 0.82f};
}

Shade ring(float x, float y) {
    const float r = std::hypot(x - 64.0f, y - 64.0f);
    return {inside(r - 62.0f) * inside(46.0f - r), 1.0f};
}

Shade guideLine(float x, float y) {
    constexpr float cell = 32.0f, spacing = 8.0f / 7.0f; // chevron spacing, in cells
    const float along = std::fmod(x / cell, spacing) / spacing;  // 0..1 between two chevrons
    const float across = std::fmod(y, cell) / cell;             // 0..1 over the line's width
    // A ">" pointing along the line: its tip in the middle, its arms swept back to the edges.
    const float centre = 0.6f - 0.5f * std::abs(across - 0.5f);
    float offset = along - centre;
    offset -= std::floor(offset + 0.5f); // the nearest chevron, either side
    const float pixels = std::abs(offset) * spacing * cell;
    const float chevron = std::clamp(3.0f - pixels + 0.5f, 0.0f, 1.0f);
    return {std::max(0.3f, chevron), 1.0f};
}

} // namespace

int main(int argc, char** argv) {
    const std::vector<tools::GeneratedFile> files = {
        {"Panel.png", encode(64, 64, panel)},   {"Button.png", encode(64, 64, button)},
        {"Frame.png", encode(64, 64, frame)},   {"BarFill.png", encode(64, 16, barFill)},
        {"Circle.png", encode(128, 128, circle)}, {"Ring.png", encode(128, 128, ring)},
        {"GuideLine.png", encode(256, 128, guideLine)},
    };
    return tools::writeGeneratedFiles(argc, argv, "tools/ui/GenerateUiSprites.cpp", files);
}
