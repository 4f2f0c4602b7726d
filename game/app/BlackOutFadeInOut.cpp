/*
 * Fades a black image in and out by chaining timed calls: fadeIn() schedules fadeOut(), which
 * schedules the toggle that switches the image off.
 */
#include "game/app/BlackOutFadeInOut.h"

#include "engine/data/Reflection.h"

namespace game {

void BlackOutFadeInOut::describe(engine::TypeBuilder<BlackOutFadeInOut>& t) {
    t.field("blackScreenImage", &BlackOutFadeInOut::blackScreenImage)
        .method("fadeIn", &BlackOutFadeInOut::fadeIn)
        .method("fadeOut", &BlackOutFadeInOut::fadeOut)
        .method("blackScreenImageToggle", &BlackOutFadeInOut::blackScreenImageToggle);
}

void BlackOutFadeInOut::awake() { Instance = *this; }

void BlackOutFadeInOut::start() {
    engine::Image& image = *blackScreenImage;
    image.sceneObject().setActive(true);
    // The fade runs on while the image is switched off, so a fadeIn() starts from clear.
    image.crossFadeAlpha(0.0f, fadeSeconds, false);
    image.setEnabled(false);
}

void BlackOutFadeInOut::fadeIn() {
    blackScreenImage->setEnabled(true);
    blackScreenImage->crossFadeAlpha(1.0f, fadeSeconds, false);
    // Due 2.0 + 0.1 = 2.1 seconds after the call, when the image has been fully black for 0.1.
    invoke("fadeOut", fadeSeconds + holdSeconds);
}

void BlackOutFadeInOut::fadeOut() {
    // Runs as the fade ends, 4.1 seconds after fadeIn(). It flips the state, so the image must
    // still be on at that point for it to end up off.
    invoke("blackScreenImageToggle", fadeSeconds);
    blackScreenImage->crossFadeAlpha(0.0f, fadeSeconds, false);
}

void BlackOutFadeInOut::blackScreenImageToggle() { blackScreenImage->setEnabled(!blackScreenImage->enabled()); }

} // namespace game
