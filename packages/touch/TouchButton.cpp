/*
 * Turns pointer presses into a held flag, frame stamps, an on-screen control value and authored
 * events. The held flag gates both handlers, so a repeated press or a stray release changes
 * nothing, and disabling the button takes the same release path as lifting the finger.
 */
#include "packages/touch/TouchButton.h"

#include "engine/data/Reflection.h"
#include "engine/input/Input.h"
#include "engine/time/Time.h"

namespace packages {

void TouchButton::describe(engine::TypeBuilder<TouchButton>& t) {
    t.field("onPressed", &TouchButton::onPressed)
        .field("onReleased", &TouchButton::onReleased)
        .field("control", &TouchButton::control)
        .readOnly("held", &TouchButton::isHeld)
        .readOnly("down", &TouchButton::isDown)
        .readOnly("up", &TouchButton::isUp)
        .method("onPointerDown", &TouchButton::onPointerDown)
        .method("onPointerUp", &TouchButton::onPointerUp);
}

// Compares frame numbers, so the answer turns false by itself on the next frame; the initial -1
// means never pressed.
bool TouchButton::isDown() const { return downFrame_ >= 0 && downFrame_ == engine::Time::frameCount(); }
bool TouchButton::isUp() const { return upFrame_ >= 0 && upFrame_ == engine::Time::frameCount(); }

void TouchButton::onPointerDown() {
    if (held_ || !isActiveAndEnabled()) return;
    held_ = true;
    downFrame_ = engine::Time::frameCount();
    if (!control.empty()) engine::Input::setOnScreenControl(control, 1.0f);
    // Runs last, so listeners already see the new held state and control value.
    onPressed.invoke();
}

void TouchButton::onPointerUp() {
    if (!held_) return;
    held_ = false;
    upFrame_ = engine::Time::frameCount();
    if (!control.empty()) engine::Input::setOnScreenControl(control, 0.0f);
    onReleased.invoke();
}

void TouchButton::onDisable() { onPointerUp(); }

} // namespace packages
