#pragma once

#include "engine/ui/UiSystem.h"

#include <string>
#include <utility>
#include <vector>

struct ImDrawList;
struct ImFont;
struct ImVec2;

namespace app {

// Draws the interface canvases of the current world into a Dear ImGui draw list, at the
// rectangles their RectTransforms give (scaled by the canvas scaler): images as coloured
// rectangles honouring fill amount and alpha, texts in the canvas's font size with their
// alignment, a caret in the text field being typed into.
class CanvasPainter {
public:
    // Adds the interface font to ImGui's atlas; call after ImGui's context is made and before
    // its first frame.
    void loadFonts();
    // Adds the current world's interface to `list` for a screen of `width` x `height` pixels
    // (ImGui's coordinates: origin top-left, y down). Returns the number of elements drawn.
    int paint(ImDrawList& list, float width, float height, double time);

private:
    void drawText(ImDrawList& list, const engine::UiDrawItem& item, ImVec2 min, ImVec2 max, unsigned color, double time);

    ImFont* font_ = nullptr;
    // Kept between frames so that a steady interface allocates nothing.
    std::vector<engine::UiDrawItem> items_;
    std::string text_;
    std::vector<std::pair<const char*, const char*>> lines_;
};

} // namespace app
