/*
 * Drives an image's fill from one endless routine that onEnable starts on an empty image and
 * onDisable stops. wifiSprite must be set before the component is enabled, as it is used untested.
 */
#include "game/diagnostics/WifiSignalAnimation.h"

#include "engine/log/Console.h"

namespace game {

void WifiSignalAnimation::describe(engine::TypeBuilder<WifiSignalAnimation>& t) {
    t.field("fillSpeed", &WifiSignalAnimation::fillSpeed)
        .field("wait", &WifiSignalAnimation::wait)
        .field("wifiSprite", &WifiSignalAnimation::wifiSprite)
        .state("isPlayAnimation", &WifiSignalAnimation::isPlayAnimation)
        .method("playAnimation", &WifiSignalAnimation::playAnimation);
}

void WifiSignalAnimation::onEnable() {
    engine::Console::log("Started");
    wifiSprite->setFillAmount(0.0f);
    isPlayAnimation = true;
    startRoutine(playAnimation());
}

void WifiSignalAnimation::onDisable() {
    isPlayAnimation = false;
    stopAllRoutines();
}

// Has no exit of its own; stopAllRoutines ends it. At 0.03 per frame, 33 frames give 0.99, so the
// 34th fills the icon.
engine::Routine WifiSignalAnimation::playAnimation() {
    while (true) {
        co_await engine::nextFrame();
        wifiSprite->setFillAmount(wifiSprite->fillAmount() + fillSpeed); // the image keeps it within 1
        if (wifiSprite->fillAmount() >= 1.0f) {
            wifiSprite->setFillAmount(0.0f);
            co_await engine::realSeconds(wait);
        }
    }
}

} // namespace game
