#pragma once

#include "engine/math/Vector2.h"

namespace engine {

// A rectangle on the screen in pixels, origin at the bottom-left corner, y up (the same
// orientation as the world's +y). A front end whose window has y down flips it once.
struct ScreenRect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    Vector2 min() const { return {x, y}; }
    Vector2 max() const { return {x + width, y + height}; }
    Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    Vector2 size() const { return {width, height}; }
    // Edges count as inside, so a tap on the border of a button presses it.
    bool contains(Vector2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
    bool operator==(const ScreenRect&) const = default;
};

} // namespace engine
