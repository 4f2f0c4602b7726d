/*
 * Tracks whether touch was used last and computes the controls' fade from timestamps on demand.
 */
#include "engine/input/InputModality.h"

namespace engine {

void InputModality::setTouchScreen(bool present) {
    if (!noted_) touch_ = present;
}

void InputModality::note(InputKind kind, double now) {
    noted_ = true;
    const bool touch = kind == InputKind::Touch;
    if (touch == touch_) return;
    // Read before touch_ flips: turning back halfway through a fade-out starts the new fade at
    // 0.5, without a jump.
    from_ = touchShown(now);
    touch_ = touch;
    fading_ = true;
    since_ = now;
}

float InputModality::touchShown(double now) const {
    const float target = touch_ ? 1.0f : 0.0f;
    if (!fading_) return target;
    const double t = (now - since_) / fadeSeconds;
    if (t >= 1.0) return target;
    if (t <= 0.0) return from_;
    return from_ + (target - from_) * static_cast<float>(t);
}

} // namespace engine
