#pragma once

#include "engine/data/Describe.h"
#include "engine/ui/Image.h"

namespace game {

// A full-screen black image that fades the screen to black and back: 2 seconds to black, held
// for 0.1, 2 seconds back, then the image is switched off. Scaled time throughout.
class BlackOutFadeInOut : public engine::Behaviour {
public:
    static inline engine::Ref<BlackOutFadeInOut> Instance;

    static constexpr float fadeSeconds = 2.0f;
    static constexpr float holdSeconds = 0.1f;

    engine::Ref<engine::Image> blackScreenImage; // full screen, black

    static void describe(engine::TypeBuilder<BlackOutFadeInOut>& t);

    // On creation.
    void awake() override;
    // Once before the first frame: the screen starts clear.
    void start() override;

    // Fades to black, then (scheduled) back.
    void fadeIn();
    // The way back from black; scheduled by fadeIn().
    void fadeOut();
    // Switches the image on when off and off when on; scheduled by fadeOut().
    void blackScreenImageToggle();
};

} // namespace game
