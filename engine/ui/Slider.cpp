/*
 * Keeps a slider's value inside its range and stretches the fill to match. Changes to the value,
 * the bounds or the rounding go through apply, which clamps, stores, redraws the fill and then
 * reports, in that order. Enabling takes the same path without reporting, because authored fields
 * are written straight into the members.
 */
#include "engine/ui/Slider.h"

#include "engine/data/Reflection.h"
#include "engine/math/Mathf.h"

#include <cmath>

namespace engine {

void Slider::describe(TypeBuilder<Slider>& t) {
    // The authored value is taken as written and clamped when the slider is enabled, so the
    // order of value, minValue and maxValue in a file does not matter.
    t.base<Selectable>()
        .field("minValue", &Slider::minValue_)
        .field("maxValue", &Slider::maxValue_)
        .field("wholeNumbers", &Slider::wholeNumbers_)
        .field("value", &Slider::value_)
        .property("direction", &Slider::direction, &Slider::setDirection)
        .field("fillRect", &Slider::fillRect)
        .field("onValueChanged", &Slider::onValueChanged)
        .readOnly("normalizedValue", &Slider::normalizedValue)
        .method("setValue", &Slider::setValue);
}

float Slider::clampValue(float v) const {
    // The bounds may come in either order: a range authored as 10 to 0 still clamps to 0..10.
    const float lo = std::fmin(minValue_, maxValue_);
    const float hi = std::fmax(minValue_, maxValue_);
    v = mathf::clamp(v, lo, hi);
    return wholeNumbers_ ? std::round(v) : v;
}

void Slider::apply(float v, bool notify) {
    v = clampValue(v);
    const bool changed = v != value_;
    value_ = v;
    updateFill();
    // Comes last, so a listener that reads value() sees the new one.
    if (changed && notify) onValueChanged.invoke(value_);
}

void Slider::setValue(float v) { apply(v, true); }
void Slider::setValueWithoutNotify(float v) { apply(v, false); }

void Slider::setMinValue(float v) {
    minValue_ = v;
    apply(value_, true);
}

void Slider::setMaxValue(float v) {
    maxValue_ = v;
    // The fill moves even when the value does not: 5 in 0..10 covers half the bar, but a quarter
    // once the maximum is 20.
    apply(value_, true);
}

void Slider::setWholeNumbers(bool v) {
    wholeNumbers_ = v;
    apply(value_, true);
}

float Slider::normalizedValue() const {
    // An empty range has no fraction, so it counts as 0 and nothing is divided by its zero width.
    if (mathf::approximately(minValue_, maxValue_)) return 0.0f;
    return mathf::inverseLerp(minValue_, maxValue_, value_);
}

void Slider::setNormalizedValue(float v) {
    setValue(minValue_ + (maxValue_ - minValue_) * mathf::clamp01(v));
}

void Slider::onEnable() {
    Selectable::onEnable();
    apply(value_, false);
}

void Slider::updateFill() {
    RectTransform* fill = fillRect.get();
    if (!fill) return;
    const float f = normalizedValue();
    Vector2 lo{0.0f, 0.0f}, hi{1.0f, 1.0f};
    switch (direction_) {
    case SliderDirection::LeftToRight: hi.x = f; break;
    // Reversed directions move the low edge and keep the high one: at 0.25 the fill spans 0.75 to
    // 1.
    case SliderDirection::RightToLeft: lo.x = 1.0f - f; break;
    case SliderDirection::BottomToTop: hi.y = f; break;
    case SliderDirection::TopToBottom: lo.y = 1.0f - f; break;
    }
    fill->setAnchorMin(lo);
    fill->setAnchorMax(hi);
}

} // namespace engine
