#pragma once

#include "engine/data/Describe.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector2.h"
#include "engine/scene/Transform.h"
#include "engine/ui/ScreenRect.h"

namespace engine {

// Where an element sits, as the mapping from its own local space to screen pixels
// (screen = offset + scale * local, per axis) and its rectangle in that local space.
struct RectLayout {
    Vector2 offset;
    Vector2 scale{1, 1};
    Vector2 min;  // the rectangle's lower-left corner in local space
    Vector2 size; // the rectangle's size in local units
    bool underCanvas = false;
    float scaleFactor = 1.0f; // of the root canvas (1 when not under one)

    ScreenRect screenRect() const;
    // A point given in the element's local space, in screen pixels.
    Vector2 toScreen(Vector2 local) const { return {offset.x + scale.x * local.x, offset.y + scale.y * local.y}; }
};

// The transform of an interface element: a rectangle placed against its parent's rectangle.
//
// - anchorMin/anchorMax: corners of the anchor box as fractions of the parent's rectangle.
// - pivot: the point of the element (fractions of its own size) that the position places and
//   that scaling keeps still.
// - anchoredPosition: the pivot's offset from the anchor reference point (the point between
//   the anchors that the pivot picks). It is the x and y of the local position, so moving the
//   transform (translate, setPosition) moves the element on screen.
// - sizeDelta: the element's size minus the size of its anchor box.
// - local scale: x and y scale the rectangle about the pivot. Rotation is not applied to
//   interface rectangles.
//
// The root canvas fills the screen, scaled by its CanvasScaler; a plain Transform in the chain
// counts as an element of size zero with centred anchors.
class RectTransform : public Transform {
public:
    static void describe(TypeBuilder<RectTransform>& t);

    Vector2 anchorMin() const { return anchorMin_; }
    void setAnchorMin(Vector2 v) { anchorMin_ = v; }
    Vector2 anchorMax() const { return anchorMax_; }
    void setAnchorMax(Vector2 v) { anchorMax_ = v; }
    Vector2 pivot() const { return pivot_; }
    void setPivot(Vector2 v) { pivot_ = v; }
    Vector2 sizeDelta() const { return sizeDelta_; }
    void setSizeDelta(Vector2 v) { sizeDelta_ = v; }
    Vector2 anchoredPosition() const {
        const Vector3 p = localPosition();
        return {p.x, p.y};
    }
    void setAnchoredPosition(Vector2 p) { setLocalPosition({p.x, p.y, localPosition().z}); }
    Vector3 anchoredPosition3D() const { return localPosition(); }
    void setAnchoredPosition3D(Vector3 p) { setLocalPosition(p); }

    // The rectangle in the element's own local units, for a screen of `screenSize` pixels.
    ScreenRect rect(Vector2 screenSize) const;
    // The rectangle on a screen of `screenSize` pixels.
    ScreenRect screenRect(Vector2 screenSize) const { return layoutOf(*this, screenSize).screenRect(); }

    // Layout of any transform (rect or plain) on a screen of `screenSize` pixels.
    static RectLayout layoutOf(const Transform& transform, Vector2 screenSize);
    // Layout of `child` inside a parent whose layout is `parent`.
    static RectLayout childLayout(const RectLayout& parent, const Transform& child);
    // The root canvas: the whole screen, in canvas units of 1/scaleFactor pixels, origin at its centre.
    static RectLayout canvasLayout(Vector2 screenSize, float scaleFactor);

private:
    Vector2 anchorMin_{0.5f, 0.5f};
    Vector2 anchorMax_{0.5f, 0.5f};
    Vector2 pivot_{0.5f, 0.5f};
    Vector2 sizeDelta_{100.0f, 100.0f};
};

} // namespace engine
