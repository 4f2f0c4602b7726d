#pragma once

#include "game/app/Ads_Preset.h"

#include <functional>

namespace game {

// The ad pacing handler as the rest of the app calls it. The handler is optional: callers ask
// AdPacing::instance() and skip the call when it answers nullptr.
//
// The ads subsystem plugs in from its registration function, once:
//   AdPacing::setLookup([] { return PexaAdsHandler::Instance.get(); });
// where PexaAdsHandler derives from AdPacing; until then there is no handler.
class AdPacing {
public:
    virtual ~AdPacing() = default;

    // Applies a preset, its interstitial request included.
    virtual void CallAds(Ads_Preset ads_Preset) = 0;
    // Applies only a preset's banners and native ads.
    virtual void SetBannerNativesPreset(Ads_Preset ads_Preset) = 0;
    // Requests an interstitial; an instant call skips the pacing rules.
    virtual void CallPexaInterstitialAd(bool isInstantCall) = 0;

    // The live handler of the current scene, or nullptr.
    static AdPacing* instance() { return lookup() ? lookup()() : nullptr; }
    static void setLookup(std::function<AdPacing*()> find) { lookup() = std::move(find); }

private:
    static std::function<AdPacing*()>& lookup() {
        static std::function<AdPacing*()> find;
        return find;
    }
};

} // namespace game
