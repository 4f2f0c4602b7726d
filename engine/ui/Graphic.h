#pragma once

#include "engine/data/Describe.h"
#include "engine/math/Color.h"
#include "engine/scene/Behaviour.h"

namespace engine {

// Something an interface element draws (an image, a text). Its colour is multiplied by a fade
// alpha, the value that crossFadeAlpha animates (1 unless faded), and by the alpha of the canvas
// groups above it. raycastTarget makes it catch pointer clicks.
class Graphic : public Behaviour {
public:
    static void describe(TypeBuilder<Graphic>& t);

    Color color() const { return color_; }
    void setColor(Color c) { color_ = c; }
    bool raycastTarget() const { return raycastTarget_; }
    void setRaycastTarget(bool v) { raycastTarget_ = v; }

    // The fade alpha, 0..1, on top of the colour's own alpha.
    float fadeAlpha() const { return fadeAlpha_; }
    void setFadeAlpha(float alpha);

    // Fades the fade alpha from its current value to `alpha` over `duration` seconds of scaled
    // time, or of real time with `ignoreTimeScale`. The fade goes on while the component is
    // disabled and stops, where it is, when the scene object is deactivated. With a duration of
    // 0 or less, or on an inactive object, the alpha is set at once. A new fade replaces the last.
    void crossFadeAlpha(float alpha, float duration, bool ignoreTimeScale);
    bool isFading() const { return fade_.active; }
    void stopFade() { fade_.active = false; }
    // One frame of the running fade; returns whether it goes on. Called by the UiSystem.
    bool advanceFade(float scaledDt, float realDt);

    // The colour as shown: colour x fade alpha x the canvas groups' alpha.
    Color displayedColor() const;

private:
    struct Fade {
        float from = 1.0f;
        float to = 1.0f;
        float duration = 0.0f;
        float elapsed = 0.0f;
        bool realTime = false;
        bool active = false;
    };

    Color color_ = Color::white();
    bool raycastTarget_ = true;
    float fadeAlpha_ = 1.0f;
    Fade fade_;
};

} // namespace engine
