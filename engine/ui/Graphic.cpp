/*
 * Holds a drawn element's colour and runs the fade of its extra alpha. crossFadeAlpha sets up the
 * fade and reports it to the UiSystem, advanceFade moves it on frame by frame, and displayedColor
 * combines the result with the canvas groups.
 */
#include "engine/ui/Graphic.h"

#include "engine/data/Reflection.h"
#include "engine/math/Mathf.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiSystem.h"

namespace engine {

void Graphic::describe(TypeBuilder<Graphic>& t) {
    t.property("color", &Graphic::color, &Graphic::setColor)
        .property("raycastTarget", &Graphic::raycastTarget, &Graphic::setRaycastTarget)
        .readOnly("fadeAlpha", &Graphic::fadeAlpha)
        .method("setColor", &Graphic::setColor)
        .method("setEnabled", &Behaviour::setEnabled);
}

void Graphic::setFadeAlpha(float alpha) { fadeAlpha_ = mathf::clamp01(alpha); }

void Graphic::crossFadeAlpha(float alpha, float duration, bool ignoreTimeScale) {
    alpha = mathf::clamp01(alpha);
    World* world = World::currentOrNull();
    // A duration of 0 must not get past here, since advanceFade divides by it.
    if (duration <= 0.0f || !world || !sceneObject().activeInHierarchy()) {
        fade_.active = false;
        fadeAlpha_ = alpha;
        return;
    }
    // Starts from the present alpha, so replacing a running fade makes no jump.
    fade_ = {fadeAlpha_, alpha, duration, 0.0f, ignoreTimeScale, true};
    world->system<UiSystem>().fadeStarted(*this);
}

bool Graphic::advanceFade(float scaledDt, float realDt) {
    if (!fade_.active) return false;
    fade_.elapsed += fade_.realTime ? realDt : scaledDt;
    const float t = mathf::clamp01(fade_.elapsed / fade_.duration);
    // From 1 to 0 over 2 seconds, 0.5 seconds in: t is 0.25 and the alpha 0.75.
    fadeAlpha_ = fade_.from + (fade_.to - fade_.from) * t;
    if (fade_.elapsed >= fade_.duration) {
        // Sets the exact end value, free of rounding.
        fadeAlpha_ = fade_.to;
        fade_.active = false;
    }
    return fade_.active;
}

Color Graphic::displayedColor() const {
    return color_.withAlpha(color_.a * fadeAlpha_ * CanvasGroup::effectAt(sceneObject()).alpha);
}

} // namespace engine
