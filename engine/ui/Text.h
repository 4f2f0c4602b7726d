#pragma once

#include "engine/data/Describe.h"
#include "engine/ui/Graphic.h"

#include <span>
#include <string>

namespace engine {

// Where a text sits inside its rectangle.
enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };

inline std::span<const EnumMember<TextAnchor>> enumMembers(TextAnchor) {
    static constexpr EnumMember<TextAnchor> m[] = {
        {"UpperLeft", TextAnchor::UpperLeft},     {"UpperCenter", TextAnchor::UpperCenter},
        {"UpperRight", TextAnchor::UpperRight},   {"MiddleLeft", TextAnchor::MiddleLeft},
        {"MiddleCenter", TextAnchor::MiddleCenter}, {"MiddleRight", TextAnchor::MiddleRight},
        {"LowerLeft", TextAnchor::LowerLeft},     {"LowerCenter", TextAnchor::LowerCenter},
        {"LowerRight", TextAnchor::LowerRight}};
    return m;
}

// A text label. With richText, markup such as "<color=red>...</color>" is shown as styling,
// not as characters; `text()` always returns what was set, markup included.
class Text : public Graphic {
public:
    static void describe(TypeBuilder<Text>& t);

    const std::string& text() const { return text_; }
    void setText(std::string text) { text_ = std::move(text); }
    // Font size in canvas units.
    int fontSize() const { return fontSize_; }
    void setFontSize(int size) { fontSize_ = size; }
    TextAnchor alignment() const { return alignment_; }
    void setAlignment(TextAnchor a) { alignment_ = a; }
    bool richText() const { return richText_; }
    void setRichText(bool v) { richText_ = v; }
    // A font by name or asset path; empty for the front end's default font.
    const std::string& font() const { return font_; }
    void setFont(std::string font) { font_ = std::move(font); }

private:
    std::string text_;
    int fontSize_ = 14;
    TextAnchor alignment_ = TextAnchor::UpperLeft;
    bool richText_ = true;
    std::string font_;
};

} // namespace engine
