#pragma once

#include "engine/math/Vector2.h"
#include "engine/ui/ImageMesh.h"
#include "engine/ui/UiSystem.h"

#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

struct ImDrawList;
struct ImFont;
struct ImVec2;

namespace app {

class SceneRenderer;

// Draws the interface canvases of the current world into a Dear ImGui draw list, at the
// rectangles their RectTransforms give (scaled by the canvas scaler): images with their pictures
// (simple, sliced, tiled or filled, as ImageMesh lays them out) tinted by their colour, or plain
// rectangles of it without a picture; texts in the canvas's font size with their alignment, a
// caret in the text field being typed into.
class CanvasPainter {
public:
    // Adds the interface font to ImGui's atlas; call after ImGui's context is made and before
    // its first frame.
    void loadFonts();
    // Adds the current world's interface to `list` for a screen of `width` x `height` pixels
    // (ImGui's coordinates: origin top-left, y down), its pictures uploaded by `pictures`.
    // Returns the number of elements drawn.
    int paint(ImDrawList& list, float width, float height, double time, SceneRenderer& pictures);

private:
    struct Picture {
        unsigned texture = 0; // 0: no picture file of that name, drawn as a plain rectangle
        engine::Vector2 size;
    };
    const Picture& pictureOf(const engine::Image& image, SceneRenderer& pictures);
    void drawImage(ImDrawList& list, const engine::UiDrawItem& item, float height, unsigned color, SceneRenderer& pictures);
    void drawText(ImDrawList& list, const engine::UiDrawItem& item, ImVec2 min, ImVec2 max, unsigned color, double time);

    ImFont* font_ = nullptr;
    // Kept between frames so that a steady interface allocates nothing.
    std::vector<engine::UiDrawItem> items_;
    std::vector<engine::UiVertex> vertices_;
    std::unordered_map<std::string, Picture> pictures_; // by sprite name
    std::string text_;
    std::vector<std::pair<const char*, const char*>> lines_;
};

} // namespace app
