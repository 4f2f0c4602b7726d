#pragma once

#include "engine/data/Reflection.h"

namespace game {

// Fits every interface canvas to wide screens: above 2:1 the scalers match the height, above
// 1.7:1 mostly the height (0.8); narrower screens keep what was authored.
class ScreenResolutionHandler : public engine::Behaviour {
public:
    static void describe(engine::TypeBuilder<ScreenResolutionHandler>& t) {
        t.method("setMultiResolutionScreens", &ScreenResolutionHandler::setMultiResolutionScreens);
    }

    // Once before the first frame.
    void start() override { setMultiResolutionScreens(); }
    void setMultiResolutionScreens();

    // The match a screen of this aspect gets; `authored` when it is left alone.
    static float matchFor(float aspect, float authored);
};

} // namespace game
