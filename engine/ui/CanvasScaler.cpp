/*
 * Works out how many pixels a canvas unit covers, either as a fixed factor or from the ratio of
 * the screen to a reference resolution.
 */
#include "engine/ui/CanvasScaler.h"

#include "engine/data/Reflection.h"
#include "engine/math/Mathf.h"

#include <cmath>

namespace engine {

void CanvasScaler::describe(TypeBuilder<CanvasScaler>& t) {
    t.property("uiScaleMode", &CanvasScaler::uiScaleMode, &CanvasScaler::setUiScaleMode)
        .property("scaleFactor", &CanvasScaler::scaleFactor, &CanvasScaler::setScaleFactor)
        .property("referenceResolution", &CanvasScaler::referenceResolution, &CanvasScaler::setReferenceResolution)
        .property("matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight, &CanvasScaler::setMatchWidthOrHeight)
        .method("setMatchWidthOrHeight", &CanvasScaler::setMatchWidthOrHeight);
}

void CanvasScaler::setMatchWidthOrHeight(float match) { matchWidthOrHeight_ = mathf::clamp01(match); }

float CanvasScaler::scaleFactorFor(Vector2 screenSize) const {
    if (uiScaleMode_ == ScaleMode::ConstantPixelSize) return scaleFactor_ > 0.0f ? scaleFactor_ : 1.0f;
    // Written as a negated test so that not-a-number sizes also give 1; the divisions and
    // logarithms below need positive values.
    if (!(referenceResolution_.x > 0.0f && referenceResolution_.y > 0.0f && screenSize.x > 0.0f &&
          screenSize.y > 0.0f))
        return 1.0f;
    const float logWidth = std::log2(screenSize.x / referenceResolution_.x);
    const float logHeight = std::log2(screenSize.y / referenceResolution_.y);
    // A 1600 by 600 screen against 800 by 600 has logs 1 and 0: match 0 gives 2, match 1 gives 1,
    // and match 0.5 gives 2^0.5, about 1.41.
    return std::exp2(logWidth + (logHeight - logWidth) * matchWidthOrHeight_);
}

} // namespace engine
