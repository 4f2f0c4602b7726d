/*
 * Turns pointer events into a stick vector that can be polled and is also pushed out. The pointer
 * handlers and setInput end in setTouchValue, which stores the value and forwards it to the named
 * on-screen control. Direction picks between that stored value and the keyboard on each read, so
 * the dead zone and the keyboard fallback apply to polling only, not to the on-screen control.
 */
#include "packages/touch/Joystick.h"

#include "engine/data/Reflection.h"
#include "engine/input/Input.h"

namespace packages {

using engine::Vector2;

namespace {
// Shortens only vectors longer than 1: (1, 1) becomes about (0.71, 0.71), while (0.3, 0) keeps its
// partial deflection.
Vector2 clampToUnit(Vector2 v) { return v.sqrMagnitude() > 1.0f ? v.normalized() : v; }
} // namespace

void Joystick::describe(engine::TypeBuilder<Joystick>& t) {
    t.field("movementRange", &Joystick::movementRange)
        .field("deadZone", &Joystick::deadZone)
        .field("followKeyboard", &Joystick::followKeyboard)
        .field("control", &Joystick::control)
        .readOnly("Horizontal", &Joystick::Horizontal)
        .readOnly("Vertical", &Joystick::Vertical)
        .readOnly("Direction", &Joystick::Direction)
        .readOnly("touched", &Joystick::isTouched)
        .method("onPointerDown", &Joystick::onPointerDown)
        .method("onDrag", &Joystick::onDrag)
        .method("onPointerUp", &Joystick::onPointerUp)
        .method("setInput", &Joystick::setInput);
}

Vector2 Joystick::Direction() const {
    if (!isActiveAndEnabled()) return {};
    Vector2 v;
    // A finger resting at its origin gives (0, 0) and still overrides the keyboard.
    if (touched_) v = touchValue_;
    else if (followKeyboard)
        v = clampToUnit({engine::Input::getAxisRaw("Horizontal"), engine::Input::getAxisRaw("Vertical")});
    return v.magnitude() < deadZone ? Vector2{} : v;
}

void Joystick::onPointerDown(Vector2 position) {
    if (!isActiveAndEnabled()) return;
    touched_ = true;
    origin_ = position;
    setTouchValue({});
}

void Joystick::onDrag(Vector2 position) {
    if (!touched_ || !isActiveAndEnabled()) return;
    // A zero or negative range counts as 1 pixel, which avoids dividing by zero.
    const float range = movementRange > 0.0f ? movementRange : 1.0f;
    setTouchValue(clampToUnit((position - origin_) / range));
}

void Joystick::onPointerUp() {
    // Does not test for being enabled, because onDisable relies on this call to zero the control.
    if (!touched_) return;
    touched_ = false;
    setTouchValue({});
}

void Joystick::setInput(Vector2 value) {
    if (!isActiveAndEnabled()) return;
    // A zero value counts as letting go, which hands Direction back to the keyboard.
    touched_ = value.x != 0.0f || value.y != 0.0f;
    setTouchValue(clampToUnit(value));
}

// A hidden stick lets go: nothing keeps walking once the interface hides it.
void Joystick::onDisable() { onPointerUp(); }

void Joystick::setTouchValue(Vector2 value) {
    touchValue_ = value;
    if (!control.empty()) engine::Input::setOnScreenControl(control, value);
}

} // namespace packages
