#pragma once

#include "engine/data/Reflection.h"
#include "game/ads/PexaAdsController.h"
#include "game/app/AdPacing.h"

#include <string>
#include <vector>

namespace game {

// What one screen situation wants: an interstitial (paced or at once), and which banners and
// native ads are visible.
struct AdsPresetsHandler {
    Ads_Preset ads_Preset = Ads_Preset::Default;
    bool isToShowInterstitial = false;
    bool isToShowInstantly = false;
    bool isToShowBanner = false;
    std::vector<PexaAdsController::Ad_Index> bannerToShowInStart;
    bool isToShowNative = false;
    std::vector<PexaAdsController::Ad_Index> nativeToShowInStart;

    static void describe(engine::TypeBuilder<AdsPresetsHandler>& t);
};

// Maps screen situations (presets) to the ads they want and paces interstitials per scene: the
// first request of a scene can be held back, and later ones show only every (interval + 1)-th
// time, with an optional extra one the first time the interval rule is reached. The pacing state
// is kept in the preference store per scene name and survives restarts. Drives the ad controller.
class PexaAdsHandler : public engine::Behaviour, public AdPacing {
public:
    static inline engine::Ref<PexaAdsHandler> Instance;

    Ads_Preset defaultPreset = Ads_Preset::Default;
    std::vector<AdsPresetsHandler> adsPresetsHandler;
    bool isToBlockFirstTime = false;
    bool isToShowBeforeInterval = false;
    bool blockIntervalWise = false;
    int interval = 1;
    Ads_Preset toShowPreset = Ads_Preset::Default;
    std::string FIRST_TIME_USE;
    std::string INTERVAL;

    PexaAdsHandler();
    static void describe(engine::TypeBuilder<PexaAdsHandler>& t);

    // On creation.
    void awake() override;
    // Once before the first frame.
    void start() override;

    void CallAds(Ads_Preset ads_Preset) override;
    void SetBannerNativesPreset(Ads_Preset ads_Preset) override;
    void CallPexaInterstitialAd(bool isInstantCall) override;
    void CallAllBannerAds(bool isOnlyBanners, Ads_Preset ads_Preset);
    void CallAllNativeAds(bool isOnlyNatives, Ads_Preset ads_Preset);
    void HideAllBanners();
    void HideAllNatives();
    // The first record of that preset, or nullptr.
    const AdsPresetsHandler* GetDataPreset(Ads_Preset ads_Presets) const;
    bool canShowInterstitial();

    // The interval counter of the active scene ("Interval" + scene name).
    int CurrentInterval() const;
    void setCurrentInterval(int value);
    Ads_Preset CurrentAdsPreset() const { return toShowPreset; }

private:
    // The pacing keys of the active scene, made again only when the scene changes, so a paced
    // request builds no strings.
    struct PacingKeys {
        std::string scene, firstTimeUse, beforeInterval, interval;
    };
    const PacingKeys& pacingKeys() const;
    void showInterstitial();

    mutable PacingKeys keys_;
};

} // namespace game
