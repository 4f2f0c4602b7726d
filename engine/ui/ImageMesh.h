#pragma once

#include "engine/math/Vector2.h"
#include "engine/ui/ScreenRect.h"

#include <vector>

namespace engine {

class Image;

// A corner of the triangles an interface image is drawn with: a point on the screen (pixels,
// origin bottom-left, y up) and where it reads its picture (u to the right, v down from the
// picture's top row, both 0..1 over the whole picture).
struct UiVertex {
    Vector2 position;
    Vector2 uv;
};

// The triangles (three vertices each) that draw an image into its screen rectangle, by its type:
//   Simple   the picture stretched over the rectangle (fitted inside it, centred, with preserveAspect);
//   Sliced   nine pieces: the corners at their own size, the edges stretched along, the centre both
//            ways (left out without fillCenter); `spriteBorder` picture pixels on each side, shown at
//            border x scaleFactor / pixelsPerUnitMultiplier pixels, shrunk where the rectangle is smaller;
//   Tiled    the picture repeated at that same size from the bottom-left corner, the last row and column
//            cut (stretched as Simple when it would take more than `maxTiles` pieces);
//   Filled   the part its fill amount shows: a bar cut along one axis, or a sweep around the centre, an
//            edge or a corner (exact, so the picture is not distorted at the cut).
// `spriteSize` is the picture's size in pixels; without a picture ({0, 0}) sliced and tiled images
// draw as simple ones. Appends to `out`, which a caller that keeps it reuses without allocating.
class ImageMesh {
public:
    static constexpr int maxTiles = 1024;

    static void build(const Image& image, const ScreenRect& rect, Vector2 spriteSize, float scaleFactor,
                      std::vector<UiVertex>& out);
};

} // namespace engine
