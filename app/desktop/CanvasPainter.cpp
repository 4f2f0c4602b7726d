#include "app/desktop/CanvasPainter.h"

#include "app/desktop/GlApi.h"
#include "app/desktop/SceneRenderer.h"
#include "engine/render/Texture.h"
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
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string_view>

namespace app {

namespace {

// The interface font, rasterised once at this size and scaled to each text's size: large enough
// that the display's counters (84 pixels at 1080p) are scaled up little and every text of 64 or
// less is drawn down from it, which stays sharp.
constexpr float atlasFontSize = 64.0f;
constexpr const char* fontFiles[] = {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                                     "/usr/share/fonts/TTF/DejaVuSans.ttf",
                                     "/usr/share/fonts/dejavu/DejaVuSans.ttf"};

ImU32 toImColor(engine::Color c) {
    auto channel = [](float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    return IM_COL32(channel(c.r), channel(c.g), channel(c.b), channel(c.a));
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

const CanvasPainter::Picture& CanvasPainter::pictureOf(const engine::Image& image, SceneRenderer& pictures) {
    static const Picture none;
    if (!image.hasSprite()) return none;
    if (auto it = pictures_.find(image.sprite()); it != pictures_.end()) return it->second;
    // Read once per sprite name; a name with no picture file behind it draws as its colour.
    Picture p;
    if (engine::Texture::exists(image.sprite())) {
        std::string problem;
        const auto texture = engine::Texture::find(image.sprite(), "image on '" + image.sceneObject().path() + "'", problem);
        bool alpha = false;
        p.texture = pictures.textureOf(texture, alpha);
        p.size = {static_cast<float>(texture->width()), static_cast<float>(texture->height())};
        // Interface pictures end at their edges: no wrapping round into the opposite one.
        glBindTexture(GL_TEXTURE_2D, p.texture);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glBindTexture(GL_TEXTURE_2D, 0);
    }
    return pictures_.emplace(image.sprite(), p).first->second;
}

void CanvasPainter::drawImage(ImDrawList& list, const engine::UiDrawItem& item, float height, unsigned color,
                              SceneRenderer& pictures) {
    const Picture& picture = pictureOf(*item.image, pictures);
    vertices_.clear();
    engine::ImageMesh::build(*item.image, item.rect, picture.size, item.scaleFactor, vertices_);
    if (vertices_.empty()) return;
    // Without a picture every corner reads the font atlas's white pixel.
    const ImVec2 white = ImGui::GetFontTexUvWhitePixel();
    if (picture.texture) list.PushTextureID(reinterpret_cast<ImTextureID>(static_cast<std::intptr_t>(picture.texture)));
    const int count = static_cast<int>(vertices_.size());
    list.PrimReserve(count, count);
    const auto first = static_cast<ImDrawIdx>(list._VtxCurrentIdx);
    for (int i = 0; i < count; ++i) {
        const engine::UiVertex& v = vertices_[static_cast<std::size_t>(i)];
        const ImVec2 uv = picture.texture ? ImVec2{v.uv.x, v.uv.y} : white;
        list.PrimWriteVtx({v.position.x, height - v.position.y}, uv, color);
        list.PrimWriteIdx(static_cast<ImDrawIdx>(first + i));
    }
    if (picture.texture) list.PopTextureID();
}

int CanvasPainter::paint(ImDrawList& list, float width, float height, double time, SceneRenderer& pictures) {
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
        if (item.image) drawImage(list, item, height, color, pictures);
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
