#include "app/desktop/CanvasPainter.h"

#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"

#include <imgui.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <string_view>

namespace app {

namespace {

// The interface font, rasterised once at this size and scaled to each text's size.
constexpr float atlasFontSize = 40.0f;
constexpr const char* fontFiles[] = {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                                     "/usr/share/fonts/TTF/DejaVuSans.ttf",
                                     "/usr/share/fonts/dejavu/DejaVuSans.ttf"};

constexpr float pi = 3.14159265358979f;

ImU32 toImColor(engine::Color c) {
    auto channel = [](float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    return IM_COL32(channel(c.r), channel(c.g), channel(c.b), channel(c.a));
}

// Where a ray from `centre` at `angle` (radians, y down) leaves the rectangle.
ImVec2 edgePoint(ImVec2 centre, float angle, ImVec2 min, ImVec2 max) {
    const float dx = std::cos(angle), dy = std::sin(angle);
    float t = 1e9f;
    if (dx > 1e-6f) t = std::min(t, (max.x - centre.x) / dx);
    if (dx < -1e-6f) t = std::min(t, (min.x - centre.x) / dx);
    if (dy > 1e-6f) t = std::min(t, (max.y - centre.y) / dy);
    if (dy < -1e-6f) t = std::min(t, (min.y - centre.y) / dy);
    return {centre.x + dx * t, centre.y + dy * t};
}

// A radial fill: the part of the rectangle swept from `start` by `sweep` radians around
// `centre` (positive sweeps turn clockwise on screen).
void radialFill(ImDrawList& list, ImVec2 min, ImVec2 max, ImVec2 centre, float start, float sweep, ImU32 color) {
    const int steps = std::max(2, static_cast<int>(std::ceil(std::abs(sweep) / (2.0f * pi) * 64.0f)));
    const ImDrawListFlags flags = list.Flags;
    list.Flags &= ~ImDrawListFlags_AntiAliasedFill; // no seams between the slices
    ImVec2 previous = edgePoint(centre, start, min, max);
    for (int i = 1; i <= steps; ++i) {
        const ImVec2 next = edgePoint(centre, start + sweep * static_cast<float>(i) / steps, min, max);
        list.AddTriangleFilled(centre, previous, next, color);
        previous = next;
    }
    list.Flags = flags;
}

void drawImage(ImDrawList& list, const engine::Image& image, ImVec2 min, ImVec2 max, ImU32 color) {
    if (image.type() != engine::ImageType::Filled) {
        list.AddRectFilled(min, max, color);
        return;
    }
    const float fill = std::clamp(image.fillAmount(), 0.0f, 1.0f);
    if (fill <= 0.0f) return;
    const int origin = image.fillOrigin();
    const float sign = image.fillClockwise() ? 1.0f : -1.0f;
    const ImVec2 mid{(min.x + max.x) * 0.5f, (min.y + max.y) * 0.5f};
    switch (image.fillMethod()) {
    case engine::FillMethod::Horizontal:
        if (origin == 1) min.x = max.x - (max.x - min.x) * fill;
        else max.x = min.x + (max.x - min.x) * fill;
        list.AddRectFilled(min, max, color);
        break;
    case engine::FillMethod::Vertical:
        if (origin == 1) max.y = min.y + (max.y - min.y) * fill; // from the top
        else min.y = max.y - (max.y - min.y) * fill;            // from the bottom
        list.AddRectFilled(min, max, color);
        break;
    case engine::FillMethod::Radial360: {
        // Origins: bottom, right, top, left (angles with y down).
        const float starts[] = {pi * 0.5f, 0.0f, -pi * 0.5f, pi};
        radialFill(list, min, max, mid, starts[std::clamp(origin, 0, 3)], sign * fill * 2.0f * pi, color);
        break;
    }
    case engine::FillMethod::Radial180: {
        // Origins: bottom, left, top, right edge; the sweep starts along that edge.
        const ImVec2 centres[] = {{mid.x, max.y}, {min.x, mid.y}, {mid.x, min.y}, {max.x, mid.y}};
        const float starts[] = {pi, -pi * 0.5f, 0.0f, pi * 0.5f};
        const int o = std::clamp(origin, 0, 3);
        radialFill(list, min, max, centres[o], starts[o], sign * fill * pi, color);
        break;
    }
    case engine::FillMethod::Radial90: {
        // Origins: bottom-left, top-left, top-right, bottom-right corner.
        const ImVec2 corners[] = {{min.x, max.y}, {min.x, min.y}, {max.x, min.y}, {max.x, max.y}};
        const float starts[] = {-pi * 0.5f, 0.0f, pi * 0.5f, pi};
        const int o = std::clamp(origin, 0, 3);
        radialFill(list, min, max, corners[o], starts[o], sign * fill * pi * 0.5f, color);
        break;
    }
    }
}

// The characters a rich text shows: markup such as <b>, <color=red> and </size> left out.
void stripMarkup(std::string_view text, std::string& out) {
    out.clear();
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '<') {
            const std::size_t close = text.find('>', i);
            const std::string_view tag = close == std::string_view::npos ? std::string_view{} : text.substr(i + 1, close - i - 1);
            const std::string_view name = tag.empty() ? tag : tag.substr(tag[0] == '/' ? 1 : 0);
            if (!name.empty() && (name == "b" || name == "i" || name.starts_with("color") ||
                                 name.starts_with("size") || name.starts_with("material") || name.starts_with("quad"))) {
                i = close;
                continue;
            }
        }
        out.push_back(text[i]);
    }
}

} // namespace

void CanvasPainter::loadFonts() {
    ImGuiIO& io = ImGui::GetIO();
    for (const char* file : fontFiles) {
        if (!std::filesystem::exists(file)) continue;
        font_ = io.Fonts->AddFontFromFileTTF(file, atlasFontSize);
        if (font_) return;
    }
    ImFontConfig config;
    config.SizePixels = atlasFontSize * 0.5f;
    font_ = io.Fonts->AddFontDefault(&config);
}

int CanvasPainter::paint(ImDrawList& list, float width, float height, double time) {
    engine::World* world = engine::World::currentOrNull();
    engine::UiSystem* ui = world ? world->findSystem<engine::UiSystem>() : nullptr;
    if (!ui || !font_) return 0;
    ui->buildDrawList({width, height}, items_);
    for (const engine::UiDrawItem& item : items_) {
        if (item.color.a <= 0.0f) continue;
        // Interface rectangles have y up from the bottom; ImGui has y down from the top.
        const ImVec2 min{item.rect.x, height - (item.rect.y + item.rect.height)};
        const ImVec2 max{item.rect.x + item.rect.width, height - item.rect.y};
        const ImU32 color = toImColor(item.color);
        if (item.image) drawImage(list, *item.image, min, max, color);
        else if (item.text) drawText(list, item, min, max, color, time);
    }
    return static_cast<int>(items_.size());
}

void CanvasPainter::drawText(ImDrawList& list, const engine::UiDrawItem& item, ImVec2 min, ImVec2 max, unsigned color,
                             double time) {
    const engine::Text& t = *item.text;
    if (t.richText()) stripMarkup(t.text(), text_);
    else text_ = t.text();
    const float size = static_cast<float>(t.fontSize()) * item.scaleFactor;
    const float boxWidth = std::max(1.0f, max.x - min.x);
    // Lines wrapped at the rectangle's width (and at line breaks), then placed by the alignment.
    lines_.clear();
    const char* s = text_.c_str();
    const char* end = s + text_.size();
    const float scale = size / font_->FontSize;
    while (s < end) {
        const char* wrap = font_->CalcWordWrapPositionA(scale, s, end, boxWidth);
        if (wrap == s) wrap = s + 1; // a character wider than the box still shows
        const char* lineEnd = wrap;
        if (const auto* nl = static_cast<const char*>(std::memchr(s, '\n', static_cast<std::size_t>(wrap - s)))) lineEnd = nl;
        lines_.emplace_back(s, lineEnd);
        s = lineEnd;
        while (s < end && *s == ' ') ++s;
        if (s < end && *s == '\n') ++s;
    }
    const float lineHeight = size;
    const float total = lineHeight * static_cast<float>(lines_.size());
    const int a = static_cast<int>(t.alignment());
    const int column = a % 3, row = a / 3; // left, centre, right; upper, middle, lower
    float y = row == 0 ? min.y : row == 1 ? (min.y + max.y - total) * 0.5f : max.y - total;
    float caretX = column == 0 ? min.x : column == 1 ? (min.x + max.x) * 0.5f : max.x;
    float caretY = y;
    for (const auto& [b, e] : lines_) {
        const float w = font_->CalcTextSizeA(size, FLT_MAX, 0.0f, b, e).x;
        const float x = column == 0 ? min.x : column == 1 ? (min.x + max.x - w) * 0.5f : max.x - w;
        list.AddText(font_, size, {x, y}, color, b, e);
        caretX = x + w;
        caretY = y;
        y += lineHeight;
    }
    // The field being typed into shows a blinking caret after its text.
    const engine::SceneObject* owner = t.sceneObject().parent();
    const auto* field = owner ? owner->getComponent<engine::InputField>() : nullptr;
    if (field && field->isFocused() && field->textComponent.get() == &t && std::fmod(time, 1.0) < 0.6)
        list.AddLine({caretX + 1, caretY}, {caretX + 1, caretY + lineHeight}, color, std::max(1.0f, size / 16));
}

} // namespace app
