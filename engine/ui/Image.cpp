/*
 * Publishes the image's settings by name and holds the fill amount, border and pixel multiplier to
 * fixed ranges as they are set. Code that reads those three can therefore count on the ranges.
 */
#include "engine/ui/Image.h"

#include "engine/data/Reflection.h"
#include "engine/math/Mathf.h"

#include <algorithm>

namespace engine {

void Image::describe(TypeBuilder<Image>& t) {
    t.base<Graphic>()
        .property("sprite", &Image::sprite, &Image::setSprite)
        // `type:` names the component in a scene's component list, so files write `imageType:`;
        // overrides and scenarios may say either.
        .property("imageType", &Image::type, &Image::setType)
        .property("type", &Image::type, &Image::setType)
        .property("fillMethod", &Image::fillMethod, &Image::setFillMethod)
        .property("fillAmount", &Image::fillAmount, &Image::setFillAmount)
        .property("fillOrigin", &Image::fillOrigin, &Image::setFillOrigin)
        .property("fillClockwise", &Image::fillClockwise, &Image::setFillClockwise)
        .property("preserveAspect", &Image::preserveAspect, &Image::setPreserveAspect)
        .property("spriteBorder", &Image::spriteBorder, &Image::setSpriteBorder)
        .property("pixelsPerUnitMultiplier", &Image::pixelsPerUnitMultiplier, &Image::setPixelsPerUnitMultiplier)
        .property("fillCenter", &Image::fillCenter, &Image::setFillCenter)
        .method("setFillAmount", &Image::setFillAmount)
        .method("setSprite", &Image::setSprite);
}

// 1.3 is stored as 1 and -0.2 as 0.
void Image::setFillAmount(float amount) { fillAmount_ = mathf::clamp01(amount); }

// Not-a-number falls to the smallest value too.
void Image::setSpriteBorder(float pixels) { spriteBorder_ = pixels > 0.0f ? std::min(pixels, maxScale) : 0.0f; }

// The lower bound keeps the value above zero, as the border's size is scaled by its inverse. 0 and
// not-a-number become 0.01, since `v > 0.01f` is false for both, and 5e6 becomes 1e6.
void Image::setPixelsPerUnitMultiplier(float v) { pixelsPerUnitMultiplier_ = v > 0.01f ? std::min(v, maxScale) : 0.01f; }

} // namespace engine
