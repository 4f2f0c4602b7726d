/*
 * Turns an image and its screen rectangle into textured triangles appended to the caller's list.
 * build rejects an empty rectangle, then picks a path by image type: sliced and tiled cut the
 * rectangle into pieces for quad, while a filled image goes to filled, which either trims a
 * Mapping for quad or hands a centre, start angle and turn to sweep. A Mapping ties positions to
 * picture coordinates, so a trimmed or swept part still reads the matching part of the picture.
 * Nothing is kept between calls, and v falls as y rises throughout.
 */
#include "engine/ui/ImageMesh.h"

#include "engine/ui/Image.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace engine {

namespace {

constexpr float pi = 3.14159265358979f;

// The picture mapped over a rectangle: where a point of it reads the picture.
struct Mapping {
    ScreenRect rect;
    float u0 = 0, v0 = 1, u1 = 1, v1 = 0; // at the bottom-left and top-right corners

    // Interpolates linearly across the rectangle, so cut points read exactly what lies under them:
    // in a 200x100 rectangle at the origin, (50, 25) gives (0.25, 0.75). A flat axis reads its
    // starting coordinate instead of dividing by zero.
    Vector2 uvAt(Vector2 p) const {
        const float tx = rect.width > 0 ? (p.x - rect.x) / rect.width : 0.0f;
        const float ty = rect.height > 0 ? (p.y - rect.y) / rect.height : 0.0f;
        return {u0 + (u1 - u0) * tx, v0 + (v1 - v0) * ty};
    }
};

// Pieces without area are dropped here, which lets sliced pass collapsed rows and columns without
// checking them. The two triangles share the a-c diagonal and run anticlockwise with y up.
void quad(std::vector<UiVertex>& out, float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1) {
    if (x1 <= x0 || y1 <= y0) return;
    const UiVertex a{{x0, y0}, {u0, v0}}, b{{x1, y0}, {u1, v0}}, c{{x1, y1}, {u1, v1}}, d{{x0, y1}, {u0, v1}};
    out.insert(out.end(), {a, b, c, a, c, d});
}

void quad(std::vector<UiVertex>& out, const Mapping& m) {
    quad(out, m.rect.x, m.rect.y, m.rect.x + m.rect.width, m.rect.y + m.rect.height, m.u0, m.v0, m.u1, m.v1);
}

// The rectangle shrunk to the picture's proportions, centred.
ScreenRect fitted(const ScreenRect& r, Vector2 spriteSize) {
    // A missing picture or flat rectangle has no usable proportions, so the rectangle comes back
    // unchanged.
    if (spriteSize.x <= 0 || spriteSize.y <= 0 || r.width <= 0 || r.height <= 0) return r;
    const float aspect = spriteSize.x / spriteSize.y;
    ScreenRect out = r;
    // The rectangle is wider than the picture, so height decides: a 50x50 picture in 200x100
    // becomes 100x100, moved right by 50.
    if (r.width / r.height > aspect) {
        out.width = r.height * aspect;
        out.x = r.x + (r.width - out.width) * 0.5f;
    } else {
        out.height = r.width / aspect;
        out.y = r.y + (r.height - out.height) * 0.5f;
    }
    return out;
}

void sliced(const Image& image, const ScreenRect& r, Vector2 spriteSize, float scaleFactor, std::vector<UiVertex>& out) {
    const float border = image.spriteBorder();
    const float shown = border * scaleFactor / image.pixelsPerUnitMultiplier();
    // Each border takes at most half the rectangle, so opposite borders meet but never cross. With
    // 20 pixels shown in a width of 30, bx is 15 and the middle column has no width.
    const float bx = std::min(shown, r.width * 0.5f), by = std::min(shown, r.height * 0.5f);
    // Picture borders are fractions of the sprite, 10 of 40 pixels giving 0.25. They do not follow
    // the shrinking of bx and by, so a small rectangle squeezes the whole corner instead of
    // cropping it.
    const float bu = std::min(border / spriteSize.x, 0.5f), bv = std::min(border / spriteSize.y, 0.5f);
    const float xs[4] = {r.x, r.x + bx, r.x + r.width - bx, r.x + r.width};
    const float ys[4] = {r.y, r.y + by, r.y + r.height - by, r.y + r.height};
    const float us[4] = {0, bu, 1 - bu, 1};
    // Runs from 1 down to 0 because ys climbs from the bottom while v counts from the picture's
    // top row.
    const float vs[4] = {1, 1 - bv, bv, 0};
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column) {
            if (row == 1 && column == 1 && !image.fillCenter()) continue;
            quad(out, xs[column], ys[row], xs[column + 1], ys[row + 1], us[column], vs[row], us[column + 1], vs[row + 1]);
        }
}

void tiled(const Image& image, const ScreenRect& r, Vector2 spriteSize, float scaleFactor, std::vector<UiVertex>& out) {
    const float perPixel = scaleFactor / image.pixelsPerUnitMultiplier();
    const float tw = spriteSize.x * perPixel, th = spriteSize.y * perPixel;
    // Counts stay in float, so a huge count is compared with the limit without first being
    // converted to an integer. A tile side that is not positive gives 0 and takes the stretched
    // path; in the loops below, a zero step would never advance.
    const float columns = tw > 0 ? std::ceil(r.width / tw) : 0.0f, rows = th > 0 ? std::ceil(r.height / th) : 0.0f;
    if (columns * rows > static_cast<float>(ImageMesh::maxTiles) || columns * rows <= 0) {
        quad(out, Mapping{r});
        return;
    }
    for (float y = r.y; y < r.y + r.height; y += th) {
        const float y1 = std::min(y + th, r.y + r.height);
        for (float x = r.x; x < r.x + r.width; x += tw) {
            const float x1 = std::min(x + tw, r.x + r.width);
            // A cut tile reads only the share it shows. With 64-pixel tiles across 160 pixels, the
            // third tile spans 32 and ends at u = 0.5; a cut top row keeps the picture's bottom
            // part.
            quad(out, x, y, x1, y1, 0, 1, (x1 - x) / tw, 1 - (y1 - y) / th);
        }
    }
}

// Where a ray from `centre` at `angle` (radians, anticlockwise from +x, y up) leaves the rectangle.
Vector2 edgePoint(Vector2 centre, float angle, const ScreenRect& r) {
    const float dx = std::cos(angle), dy = std::sin(angle);
    // The nearest side in the ray's direction wins. From the middle of a 100x100 square at 45
    // degrees, both candidates are about 70.7 and the ray ends in the corner.
    float t = 1e30f;
    // The tolerance matters when the centre lies on an edge and the ray runs along it: sin(pi) in
    // float is not quite zero, and accepting it would give a distance of 0 and collapse the ray
    // onto the centre.
    if (dx > 1e-6f) t = std::min(t, (r.x + r.width - centre.x) / dx);
    if (dx < -1e-6f) t = std::min(t, (r.x - centre.x) / dx);
    if (dy > 1e-6f) t = std::min(t, (r.y + r.height - centre.y) / dy);
    if (dy < -1e-6f) t = std::min(t, (r.y - centre.y) / dy);
    return {centre.x + dx * t, centre.y + dy * t};
}

// The part of the rectangle swept around `centre` from `start` by `sweep` radians (negative sweeps
// turn clockwise): a fan from the centre through the rectangle's corners inside the sweep.
void sweep(const Mapping& m, Vector2 centre, float start, float sweepAngle, std::vector<UiVertex>& out) {
    const ScreenRect& r = m.rect;
    const float direction = sweepAngle < 0 ? -1.0f : 1.0f;
    const float extent = std::abs(sweepAngle);
    struct Corner {
        float along;
        Vector2 point;
    };
    std::array<Corner, 4> corners{};
    int count = 0;
    for (const Vector2 p : {r.min(), Vector2{r.x + r.width, r.y}, r.max(), Vector2{r.x, r.y + r.height}}) {
        // Radial90 puts the centre on a corner, which has no direction of its own and would add an
        // empty triangle.
        if ((p - centre).sqrMagnitude() < 1e-8f) continue; // the centre itself
        // The angle from the start, measured in the turning direction and brought into 0 to 2 pi,
        // so one comparison serves both directions.
        float along = std::remainder((std::atan2(p.y - centre.y, p.x - centre.x) - start) * direction, 2.0f * pi);
        if (along < 0) along += 2.0f * pi;
        // Corners on either end of the sweep are left out because edgePoint already supplies those
        // points. The upper bound also catches a corner at the start that rounding has pushed to
        // almost 2 pi.
        if (!(along > 1e-5f && along < extent - 1e-5f)) continue;
        int at = count++; // kept in order along the sweep
        for (; at > 0 && corners[at - 1].along > along; --at) corners[at] = corners[at - 1];
        corners[at] = {along, p};
    }
    const UiVertex c{centre, m.uvAt(centre)};
    Vector2 previous = edgePoint(centre, start, r);
    // Each call adds one triangle from the last rim point to the next, so calls must follow the
    // sweep order. A full turn from the bottom of a square passes four corners and gives five
    // triangles. Clockwise fans wind opposite to quad.
    auto to = [&](Vector2 next) {
        out.insert(out.end(), {c, UiVertex{previous, m.uvAt(previous)}, UiVertex{next, m.uvAt(next)}});
        previous = next;
    };
    for (int i = 0; i < count; ++i) to(corners[i].point);
    to(edgePoint(centre, start + sweepAngle, r));
}

void filled(const Image& image, const Mapping& whole, std::vector<UiVertex>& out) {
    const float fill = std::clamp(image.fillAmount(), 0.0f, 1.0f);
    if (fill <= 0.0f) return;
    const ScreenRect& r = whole.rect;
    // Clamped because it indexes the four-entry tables of the radial methods. The bar methods test
    // the raw value, where anything but 1 means left or bottom.
    const int origin = std::clamp(image.fillOrigin(), 0, 3);
    // Clockwise on the screen is a negative turn with y up.
    const float turn = image.fillClockwise() ? -1.0f : 1.0f;
    Mapping part = whole;
    switch (image.fillMethod()) {
    case FillMethod::Horizontal:
        if (image.fillOrigin() == 1) { // from the right
            // Position and u0 move together: a quarter fill of a 200-pixel width starts at 150 and
            // reads from u = 0.75.
            part.rect.x = r.x + r.width * (1 - fill);
            part.u0 = 1 - fill;
        } else {
            part.u1 = fill;
        }
        part.rect.width = r.width * fill;
        quad(out, part);
        return;
    case FillMethod::Vertical:
        if (image.fillOrigin() == 1) { // from the top
            part.rect.y = r.y + r.height * (1 - fill);
            // The bar's lower edge reads v = fill, since v is 0 at the top: a quarter fill shows v
            // from 0.25 up to 0.
            part.v0 = fill;
        } else {
            part.v1 = 1 - fill;
        }
        part.rect.height = r.height * fill;
        quad(out, part);
        return;
    case FillMethod::Radial360: {
        // Origins: bottom, right, top, left.
        constexpr float starts[] = {-pi * 0.5f, 0.0f, pi * 0.5f, pi};
        sweep(whole, r.center(), starts[origin], turn * fill * 2.0f * pi, out);
        return;
    }
    case FillMethod::Radial180: {
        // Origins: the bottom, left, top and right edge's middle; the sweep starts along that edge.
        const Vector2 centres[] = {{r.center().x, r.y}, {r.x, r.center().y}, {r.center().x, r.y + r.height},
                                   {r.x + r.width, r.center().y}};
        constexpr float starts[] = {pi, pi * 0.5f, 0.0f, -pi * 0.5f};
        // Anticlockwise sweeps start from the far end of the edge.
        sweep(whole, centres[origin], starts[origin] - (turn > 0 ? pi : 0.0f), turn * fill * pi, out);
        return;
    }
    case FillMethod::Radial90: {
        // Origins: the bottom-left, top-left, top-right and bottom-right corner.
        const Vector2 corners[] = {r.min(), {r.x, r.y + r.height}, r.max(), {r.x + r.width, r.y}};
        constexpr float starts[] = {pi * 0.5f, 0.0f, -pi * 0.5f, pi};
        // Anticlockwise sweeps start from the corner's other edge.
        sweep(whole, corners[origin], starts[origin] - (turn > 0 ? pi * 0.5f : 0.0f), turn * fill * pi * 0.5f, out);
        return;
    }
    }
}

} // namespace

void ImageMesh::build(const Image& image, const ScreenRect& rect, Vector2 spriteSize, float scaleFactor,
                      std::vector<UiVertex>& out) {
    if (!(rect.width > 0) || !(rect.height > 0)) return; // nothing to draw, or not a number
    // Sliced and tiled divide by the sprite size, so without a picture they break out to the plain
    // quad at the end.
    const bool picture = spriteSize.x > 0 && spriteSize.y > 0;
    switch (image.type()) {
    case ImageType::Sliced:
        if (picture) {
            sliced(image, rect, spriteSize, scaleFactor, out);
            return;
        }
        break;
    case ImageType::Tiled:
        if (picture) {
            tiled(image, rect, spriteSize, scaleFactor, out);
            return;
        }
        break;
    case ImageType::Filled:
        filled(image, Mapping{image.preserveAspect() ? fitted(rect, spriteSize) : rect}, out);
        return;
    case ImageType::Simple: break;
    }
    quad(out, Mapping{image.preserveAspect() ? fitted(rect, spriteSize) : rect});
}

} // namespace engine
