#pragma once

#include "engine/data/Reflection.h"

namespace game {

// The app framework's ad facade: named entry points for fixed moments of the app. In this game
// they only write log lines or do nothing; the pacing handler decides the ads.
class AdsHandler : public engine::Behaviour {
public:
    static inline engine::Ref<AdsHandler> Instance;

    static void describe(engine::TypeBuilder<AdsHandler>& t);

    // On creation: the first one stays.
    void awake() override;

    void showStartupAd();
    void showGameCompleteAd() {}
    void showGameFailAd() {}
    void showGamePauseAd() {}
    void showBackToHomeAd() {}
    void showRewardedVideoAd();
    void showLoadingAd() {}
};

} // namespace game
