/*
 * Binds the ad entry points by name for the type registry, keeps the first created handler as the
 * shared Instance, and logs a line for the start-up and rewarded video ads.
 */
#include "game/ads/AdsHandler.h"

#include "engine/log/Console.h"

namespace game {

void AdsHandler::describe(engine::TypeBuilder<AdsHandler>& t) {
    t.method("showStartupAd", &AdsHandler::showStartupAd)
        .method("showGameCompleteAd", &AdsHandler::showGameCompleteAd)
        .method("showGameFailAd", &AdsHandler::showGameFailAd)
        .method("showGamePauseAd", &AdsHandler::showGamePauseAd)
        .method("showBackToHomeAd", &AdsHandler::showBackToHomeAd)
        .method("showRewardedVideoAd", &AdsHandler::showRewardedVideoAd)
        .method("showLoadingAd", &AdsHandler::showLoadingAd);
}

void AdsHandler::awake() {
    // A later handler is only reported: it is not destroyed, and Instance keeps pointing at the
    // first.
    if (Instance) {
        engine::Console::error("Already Instance defined");
        return;
    }
    Instance = this;
}

void AdsHandler::showStartupAd() { engine::Console::log("Show Start up AD"); }

void AdsHandler::showRewardedVideoAd() { engine::Console::log("Show Rewarded Video Ad"); }

} // namespace game
