/*
 * Converts a dragged finger into per-frame look movement. Drag events only record the latest
 * pointer position; update takes the distance covered since its previous run, and feed writes it
 * to the stored distance, the named axes and the on-screen control. Lifting the finger has to feed
 * zero itself, because update writes nothing once the pad is untouched.
 */
#include "packages/touch/TouchPad.h"

#include "engine/data/Reflection.h"
#include "engine/input/Input.h"

namespace packages {

using engine::Vector2;

void TouchPad::describe(engine::TypeBuilder<TouchPad>& t) {
    t.field("horizontalAxisName", &TouchPad::horizontalAxisName)
        .field("verticalAxisName", &TouchPad::verticalAxisName)
        .field("sensitivity", &TouchPad::sensitivity)
        .field("control", &TouchPad::control)
        .readOnly("touched", &TouchPad::isTouched)
        .readOnly("TouchDist", &TouchPad::TouchDist)
        .method("onPointerDown", &TouchPad::onPointerDown)
        .method("onDrag", &TouchPad::onDrag)
        .method("onPointerUp", &TouchPad::onPointerUp);
}

void TouchPad::onPointerDown(Vector2 position) {
    if (!isActiveAndEnabled()) return;
    touched_ = true;
    // Both start at the touch point, so a finger landing far from the previous touch does not jerk
    // the view.
    pointer_ = last_ = position;
}

void TouchPad::onDrag(Vector2 position) {
    if (touched_) pointer_ = position;
}

void TouchPad::onPointerUp() {
    if (!touched_) return;
    touched_ = false;
    feed({});
}

// Runs before the look reads the axes in lateUpdate, so the view turns in the frame the finger
// moved.
void TouchPad::update() {
    if (!touched_) return;
    // Several drags between two updates merge into one step: x going from 10 to 13 to 18 gives 8.
    const Vector2 moved = pointer_ - last_;
    last_ = pointer_;
    feed({moved.x * sensitivity.x, moved.y * sensitivity.y});
}

void TouchPad::onDisable() { onPointerUp(); }

void TouchPad::feed(Vector2 value) {
    dist_ = value;
    if (!horizontalAxisName.empty()) engine::Input::setAxis(horizontalAxisName, value.x);
    if (!verticalAxisName.empty()) engine::Input::setAxis(verticalAxisName, value.y);
    if (!control.empty()) engine::Input::setOnScreenControl(control, value);
}

} // namespace packages
