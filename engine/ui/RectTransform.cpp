/*
 * Computes where interface elements land by walking up the transform chain and composing a
 * RectLayout at each step down. layoutOf recurses to the top, starts from the bare screen,
 * switches to canvasLayout at the first canvas and uses childLayout elsewhere. Nothing is cached,
 * so each query reflects current anchors, positions and scales, at a cost that grows with depth.
 */
#include "engine/ui/RectTransform.h"

#include "engine/data/Reflection.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"

#include <cmath>

namespace engine {

namespace {

Vector2 mul(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }
Vector2 lerp(Vector2 a, Vector2 b, Vector2 t) { return {a.x + (b.x - a.x) * t.x, a.y + (b.y - a.y) * t.y}; }

// The screen itself as a parent: pixels, origin at the bottom-left corner.
RectLayout screenLayout(Vector2 screenSize) {
    RectLayout l;
    l.size = screenSize;
    return l;
}

} // namespace

ScreenRect RectLayout::screenRect() const {
    const Vector2 a = toScreen(min);
    const Vector2 b = toScreen(min + size);
    // A negative scale mirrors the element; the rectangle it covers is the same either way.
    return {std::fmin(a.x, b.x), std::fmin(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y)};
}

void RectTransform::describe(TypeBuilder<RectTransform>& t) {
    t.base<Transform>()
        .property("anchorMin", &RectTransform::anchorMin, &RectTransform::setAnchorMin)
        .property("anchorMax", &RectTransform::anchorMax, &RectTransform::setAnchorMax)
        .property("pivot", &RectTransform::pivot, &RectTransform::setPivot)
        .property("anchoredPosition", &RectTransform::anchoredPosition, &RectTransform::setAnchoredPosition)
        .property("sizeDelta", &RectTransform::sizeDelta, &RectTransform::setSizeDelta)
        .method("setAnchoredPosition", &RectTransform::setAnchoredPosition)
        .method("setSizeDelta", &RectTransform::setSizeDelta);
}

RectLayout RectTransform::canvasLayout(Vector2 screenSize, float scaleFactor) {
    // Zero, negative and not-a-number factors all fail this test and become 1, before the division
    // below.
    if (!(scaleFactor > 0.0f)) scaleFactor = 1.0f;
    RectLayout l;
    l.size = screenSize / scaleFactor;
    l.min = l.size * -0.5f;
    // Local zero lies mid-screen. A 1600x1200 screen at factor 2 is 800x600 units from (-400,
    // -300), and local x -400 maps to 800 - 2 * 400 = pixel 0.
    l.offset = screenSize * 0.5f;
    l.scale = {scaleFactor, scaleFactor};
    l.underCanvas = true;
    l.scaleFactor = scaleFactor;
    return l;
}

RectLayout RectTransform::childLayout(const RectLayout& parent, const Transform& child) {
    Vector2 anchorMin{0.5f, 0.5f}, anchorMax{0.5f, 0.5f}, pivot{0.5f, 0.5f}, sizeDelta{};
    if (const auto* r = dynamic_cast<const RectTransform*>(&child)) {
        anchorMin = r->anchorMin_;
        anchorMax = r->anchorMax_;
        pivot = r->pivot_;
        sizeDelta = r->sizeDelta_;
    }
    const Vector3 p = child.localPosition();
    const Vector3 s = child.localScale();

    RectLayout l;
    l.underCanvas = parent.underCanvas;
    l.scaleFactor = parent.scaleFactor;
    // Equal anchors leave just sizeDelta; anchors 0 and 1 give the parent's size plus sizeDelta.
    // Local scale is not included, so children are laid out against the unscaled size.
    l.size = mul(parent.size, anchorMax - anchorMin) + sizeDelta;
    // Puts the pivot at local (0, 0), which is why scaling leaves it in place.
    l.min = mul(l.size, pivot) * -1.0f;
    // The pivot sits at the anchor reference point plus the anchored position.
    const Vector2 pivotInParent = parent.min + mul(parent.size, lerp(anchorMin, anchorMax, pivot)) + Vector2{p.x, p.y};
    // In that 800x600 canvas, anchors and pivot at (1, 1) with position (-10, -10) put the pivot
    // at (390, 290), which is pixel (1580, 1180).
    l.offset = parent.toScreen(pivotInParent);
    l.scale = mul(parent.scale, {s.x, s.y});
    return l;
}

RectLayout RectTransform::layoutOf(const Transform& transform, Vector2 screenSize) {
    const Transform* parent = transform.parent();
    const RectLayout above = parent ? layoutOf(*parent, screenSize) : screenLayout(screenSize);
    // The topmost canvas fills the screen whatever its own transform says; canvases inside it
    // are laid out like any other element.
    if (!above.underCanvas)
        if (const Canvas* canvas = transform.sceneObject().getComponent<Canvas>())
            return canvasLayout(screenSize, canvas->scaleFactorFor(screenSize));
    return childLayout(above, transform);
}

ScreenRect RectTransform::rect(Vector2 screenSize) const {
    const RectLayout l = layoutOf(*this, screenSize);
    return {l.min.x, l.min.y, l.size.x, l.size.y};
}

} // namespace engine
