#pragma once

#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/scene/WorldSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScreenRect.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

class Canvas;
class Graphic;
class Image;
class SceneObject;
class Selectable;
class Text;
class UiNavigator;
struct FocusCandidate;

// One graphic to draw, with everything a front end needs. The pointers are valid until the
// world next runs a frame step.
struct UiDrawItem {
    const Graphic* graphic = nullptr;
    const Image* image = nullptr; // set when the graphic is an Image (sprite, fill)
    const Text* text = nullptr;   // set when the graphic is a Text (string, font size, alignment)
    const Selectable* control = nullptr; // the control on the graphic's object, if any
    ScreenRect rect;              // pixels, origin bottom-left
    Color color;                  // colour x fade alpha x canvas groups, x its control's state tint
    float scaleFactor = 1.0f;     // pixels per canvas unit of its root canvas (font sizes are in canvas units)
    int sortingOrder = 0;         // of its root canvas
    bool raycastable = false;     // catches clicks: a raycast target that no canvas group lets clicks through
};

// The interface's presence in the frame: runs the alpha cross-fades in the tween step, keeps the
// enabled canvases, and lays out what there is to draw or to click.
class UiSystem final : public WorldSystem {
public:
    void tweenStep() override;
    void objectDeactivated(SceneObject& object) override;

    void fadeStarted(Graphic& graphic);
    std::size_t fadingCount() const { return fading_.size(); }
    // A control's state tint began to fade (advanced in real time with the alpha fades).
    void tintStarted(Selectable& control);
    // Whether anything of the interface changes on its own: an alpha fade or a tint fade.
    bool isAnimating() const { return !fading_.empty() || !tinting_.empty(); }
    void canvasEnabled(Canvas& canvas);
    void canvasDisabled(Canvas& canvas);

    // The enabled root canvases, back to front (ascending sortingOrder, ties in enabling order).
    const std::vector<Canvas*>& rootCanvases();
    // Every active and enabled graphic of the enabled canvases, back to front, for a screen of
    // `screenSize` pixels. `out` is cleared and refilled, so a caller that keeps it allocates
    // nothing once it has grown.
    void buildDrawList(Vector2 screenSize, std::vector<UiDrawItem>& out);
    // The scene object of the topmost raycastable graphic under `screenPoint`, or nullptr.
    SceneObject* graphicAt(Vector2 screenPoint, Vector2 screenSize);

    // --- keyboard and gamepad focus ---
    // Told when controls appear, go, or become usable or not, so that focus is looked at again.
    void controlsChanged() { ++controlsStamp_; }
    unsigned controlsStamp() const { return controlsStamp_; }
    // The controls focus can go to: usable, navigable (mode not None), and reachable, meaning a
    // pointer at their centre would reach them (nothing such as a dialog's backdrop covers them).
    // `controls[i]` is the control of `out[i]`; explicit neighbours are matched among them.
    void focusableControls(Vector2 screenSize, std::vector<FocusCandidate>& out, std::vector<Selectable*>& controls);
    // The screen the interface is laid out on for focus (the front end sets it; 1280 x 720 until then).
    Vector2 screenSize() const { return screenSize_; }
    void setScreenSize(Vector2 size) { screenSize_ = size; }
    // The frame a button's shortcut last pressed it (one shortcut press a frame).
    std::int64_t lastShortcutFrame() const { return lastShortcutFrame_; }
    void setLastShortcutFrame(std::int64_t frame) { lastShortcutFrame_ = frame; }
    // The navigator that owns focus (the last one enabled), or nullptr.
    UiNavigator* navigator() const;
    void navigatorEnabled(UiNavigator& navigator);
    void navigatorDisabled(UiNavigator& navigator);

private:
    struct GroupState {
        float alpha = 1.0f;
        bool interactable = true;
        bool blocksRaycasts = true;
    };
    void walk(SceneObject& object, const RectLayout& layout, GroupState groups, const Canvas& root,
              std::vector<UiDrawItem>& out);

    std::vector<Ref<Graphic>> fading_;
    std::vector<Ref<Selectable>> tinting_;
    std::vector<Ref<UiNavigator>> navigators_;
    unsigned controlsStamp_ = 0;
    std::int64_t lastShortcutFrame_ = -1;
    Vector2 screenSize_{1280.0f, 720.0f};
    std::vector<Ref<Canvas>> canvases_;
    std::vector<Canvas*> sorted_;
    std::vector<UiDrawItem> hitScratch_;
};

} // namespace engine
