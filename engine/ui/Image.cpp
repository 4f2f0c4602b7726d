#include "engine/ui/Image.h"

#include "engine/data/Reflection.h"
#include "engine/math/Mathf.h"

namespace engine {

void Image::describe(TypeBuilder<Image>& t) {
    t.base<Graphic>()
        .property("sprite", &Image::sprite, &Image::setSprite)
        .property("type", &Image::type, &Image::setType)
        .property("fillMethod", &Image::fillMethod, &Image::setFillMethod)
        .property("fillAmount", &Image::fillAmount, &Image::setFillAmount)
        .property("fillOrigin", &Image::fillOrigin, &Image::setFillOrigin)
        .property("fillClockwise", &Image::fillClockwise, &Image::setFillClockwise)
        .property("preserveAspect", &Image::preserveAspect, &Image::setPreserveAspect)
        .method("setFillAmount", &Image::setFillAmount)
        .method("setSprite", &Image::setSprite);
}

void Image::setFillAmount(float amount) { fillAmount_ = mathf::clamp01(amount); }

} // namespace engine
