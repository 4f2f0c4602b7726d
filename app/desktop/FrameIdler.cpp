/*
 * Decides whether a frame can be skipped by comparing a hash of what it would show with that of
 * the last frame drawn. The caller passes the result of signature to needsDrawing, which remembers
 * it.
 */
#include "app/desktop/FrameIdler.h"

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <string_view>

namespace app {

namespace {

// FNV-1a over the bytes of each value.
struct Hash {
    std::uint64_t h = 1469598103934665603ull;
    void bytes(const void* p, std::size_t n) {
        const auto* b = static_cast<const unsigned char*>(p);
        for (std::size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
    }
    template <class T>
    void add(const T& v) {
        bytes(&v, sizeof v);
    }
    // The length goes in first so that neighbouring strings cannot run together: "ab" then "c"
    // hashes differently from "a" then "bc".
    void add(std::string_view s) {
        add(s.size());
        bytes(s.data(), s.size());
    }
};

} // namespace

// A visible property left out here could change without causing a redraw, so new ones must be
// added.
std::uint64_t FrameIdler::signature(const std::vector<engine::UiDrawItem>& items, int width, int height) {
    Hash hash;
    hash.add(width);
    hash.add(height);
    hash.add(items.size());
    for (const engine::UiDrawItem& item : items) {
        hash.add(item.graphic);
        hash.add(item.rect.x);
        hash.add(item.rect.y);
        hash.add(item.rect.width);
        hash.add(item.rect.height);
        hash.add(item.color.r);
        hash.add(item.color.g);
        hash.add(item.color.b);
        hash.add(item.color.a);
        hash.add(item.scaleFactor);
        if (const engine::Image* image = item.image) {
            hash.add(std::string_view(image->sprite()));
            hash.add(image->type());
            hash.add(image->fillMethod());
            hash.add(image->fillAmount());
            hash.add(image->fillOrigin());
            hash.add(image->fillClockwise());
            hash.add(image->preserveAspect());
            hash.add(image->spriteBorder());
            hash.add(image->pixelsPerUnitMultiplier());
            hash.add(image->fillCenter());
        }
        if (const engine::Text* text = item.text) {
            hash.add(std::string_view(text->text()));
            hash.add(text->fontSize());
            hash.add(text->alignment());
            hash.add(text->richText());
            hash.add(std::string_view(text->font()));
        }
    }
    return hash.h;
}

// Idles only if nothing forces a draw, a frame was drawn before and the signatures match.
// Signatures 5, 5, 7 without mustDraw give draw, skip, draw. Forced frames are remembered too.
bool FrameIdler::needsDrawing(std::uint64_t signature, bool mustDraw) {
    idle_ = !mustDraw && any_ && signature == drawn_;
    if (idle_) return false;
    drawn_ = signature;
    any_ = true;
    return true;
}

} // namespace app
