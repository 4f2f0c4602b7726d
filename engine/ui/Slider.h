#pragma once

#include "engine/core/Ref.h"
#include "engine/data/Describe.h"
#include "engine/data/AuthoredEvent.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

#include <span>

namespace engine {

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

inline std::span<const EnumMember<SliderDirection>> enumMembers(SliderDirection) {
    static constexpr EnumMember<SliderDirection> m[] = {{"LeftToRight", SliderDirection::LeftToRight},
                                                        {"RightToLeft", SliderDirection::RightToLeft},
                                                        {"BottomToTop", SliderDirection::BottomToTop},
                                                        {"TopToBottom", SliderDirection::TopToBottom}};
    return m;
}

// A bar with a value between minValue and maxValue (a progress bar, a volume control). The
// `fillRect` is stretched over the part of the bar that the value covers. Values set from code
// are clamped (and rounded with wholeNumbers); a change is reported through onValueChanged.
class Slider : public Selectable {
public:
    static void describe(TypeBuilder<Slider>& t);

    float value() const { return value_; }
    void setValue(float v);
    void setValueWithoutNotify(float v);
    float minValue() const { return minValue_; }
    void setMinValue(float v);
    float maxValue() const { return maxValue_; }
    void setMaxValue(float v);
    bool wholeNumbers() const { return wholeNumbers_; }
    void setWholeNumbers(bool v);
    // The value as a fraction of the range, 0..1.
    float normalizedValue() const;
    void setNormalizedValue(float v);
    SliderDirection direction() const { return direction_; }
    void setDirection(SliderDirection d) {
        direction_ = d;
        updateFill();
    }

    void onEnable() override;

    Ref<RectTransform> fillRect;
    AuthoredEventOf<float> onValueChanged;

private:
    float clampValue(float v) const;
    void apply(float v, bool notify);
    void updateFill();

    float minValue_ = 0.0f;
    float maxValue_ = 1.0f;
    bool wholeNumbers_ = false;
    float value_ = 0.0f;
    SliderDirection direction_ = SliderDirection::LeftToRight;
};

} // namespace engine
