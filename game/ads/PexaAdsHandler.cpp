/*
 * Turns a screen situation into ad calls: a preset is looked up in the configured list, its
 * interstitial is requested first, then banners and natives are reset and the listed ones shown.
 * Interstitials that are not instant pass through up to three gates in a fixed order: the
 * first-use steps, the one-time extra, then the interval counter. The state of these gates lives
 * in the preference store under keys built from the active scene's name, so each scene name is
 * paced separately. Showing and hiding is delegated to the controller instance, and a missing
 * instance turns those calls into no-ops.
 */
#include "game/ads/PexaAdsHandler.h"

#include "engine/prefs/Prefs.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"

namespace game {

void AdsPresetsHandler::describe(engine::TypeBuilder<AdsPresetsHandler>& t) {
    t.field("ads_Preset", &AdsPresetsHandler::ads_Preset)
        .field("isToShowInterstitial", &AdsPresetsHandler::isToShowInterstitial)
        .field("isToShowInstantly", &AdsPresetsHandler::isToShowInstantly)
        .field("isToShowBanner", &AdsPresetsHandler::isToShowBanner)
        .field("bannerToShowInStart", &AdsPresetsHandler::bannerToShowInStart)
        .field("isToShowNative", &AdsPresetsHandler::isToShowNative)
        .field("nativeToShowInStart", &AdsPresetsHandler::nativeToShowInStart);
}

// These prefixes are part of the stored key names, so changing one makes pacing start afresh on
// existing installs.
PexaAdsHandler::PexaAdsHandler() : FIRST_TIME_USE("FirstTimeUse"), INTERVAL("Interval") {}

void PexaAdsHandler::describe(engine::TypeBuilder<PexaAdsHandler>& t) {
    t.field("defaultPreset", &PexaAdsHandler::defaultPreset)
        .field("adsPresetsHandler", &PexaAdsHandler::adsPresetsHandler)
        .field("isToBlockFirstTime", &PexaAdsHandler::isToBlockFirstTime)
        .field("isToShowBeforeInterval", &PexaAdsHandler::isToShowBeforeInterval)
        .field("blockIntervalWise", &PexaAdsHandler::blockIntervalWise)
        .field("interval", &PexaAdsHandler::interval)
        .field("toShowPreset", &PexaAdsHandler::toShowPreset)
        .property("CurrentInterval", &PexaAdsHandler::CurrentInterval, &PexaAdsHandler::setCurrentInterval)
        .readOnly("CurrentAdsPreset", &PexaAdsHandler::CurrentAdsPreset)
        .method("CallAds", &PexaAdsHandler::CallAds)
        .method("SetBannerNativesPreset", &PexaAdsHandler::SetBannerNativesPreset)
        .method("CallPexaInterstitialAd", &PexaAdsHandler::CallPexaInterstitialAd)
        .method("HideAllBanners", &PexaAdsHandler::HideAllBanners)
        .method("HideAllNatives", &PexaAdsHandler::HideAllNatives);
}

// The handler that awakes last becomes the shared instance, unlike the controller, where the first
// one stays.
void PexaAdsHandler::awake() { Instance = this; }

void PexaAdsHandler::start() { CallAds(defaultPreset); }

// The returned reference points at the cached keys, whose contents are rewritten by the next call
// after a scene change. With no active scene the scene name is empty and the bare prefixes serve
// as keys.
const PexaAdsHandler::PacingKeys& PexaAdsHandler::pacingKeys() const {
    static const std::string none;
    const engine::Scene* active = engine::World::current().activeScene();
    const std::string& scene = active ? active->name() : none;
    // The empty check forces the first build when the scene name is itself empty and so equals the
    // cache's initial value.
    if (scene != keys_.scene || keys_.interval.empty()) {
        keys_.scene = scene;
        keys_.firstTimeUse = FIRST_TIME_USE + scene;
        // For a scene called Level1 the three keys are FirstTimeUseLevel1,
        // FirstTimeUseIntervalLevel1 and IntervalLevel1.
        keys_.beforeInterval = FIRST_TIME_USE + INTERVAL + scene;
        keys_.interval = INTERVAL + scene;
    }
    return keys_;
}

// The result points into the preset list, so it must not be kept across changes to that list. If a
// preset is listed twice, the earlier record wins.
const AdsPresetsHandler* PexaAdsHandler::GetDataPreset(Ads_Preset ads_Presets) const {
    for (const AdsPresetsHandler& r : adsPresetsHandler)
        if (r.ads_Preset == ads_Presets) return &r;
    return nullptr;
}

void PexaAdsHandler::CallAds(Ads_Preset ads_Preset) {
    // Before initialisation the whole request is dropped, not queued, and no pacing step is used
    // up.
    if (!PexaAdsController::isInitialized) return;
    if (const AdsPresetsHandler* r = GetDataPreset(ads_Preset); r && r->isToShowInterstitial)
        CallPexaInterstitialAd(r->isToShowInstantly);
    SetBannerNativesPreset(ads_Preset);
}

// Hiding comes first, so a preset without a record leaves the screen free of banners and natives.
void PexaAdsHandler::SetBannerNativesPreset(Ads_Preset ads_Preset) {
    if (PexaAdsController::Instance) {
        PexaAdsController::Instance->HideAllBanners();
        PexaAdsController::Instance->HideAllNatives();
    }
    const AdsPresetsHandler* r = GetDataPreset(ads_Preset);
    if (!r) return;
    // Both calls pass false because everything is already hidden; passing true for the natives
    // would hide the banners just shown.
    if (r->isToShowBanner) CallAllBannerAds(false, ads_Preset);
    if (r->isToShowNative) CallAllNativeAds(false, ads_Preset);
}

void PexaAdsHandler::CallAllBannerAds(bool isOnlyBanners, Ads_Preset ads_Preset) {
    if (!PexaAdsController::isInitialized || !PexaAdsController::Instance) return;
    PexaAdsController& controller = *PexaAdsController::Instance;
    if (isOnlyBanners) controller.HideAllNatives();
    if (const AdsPresetsHandler* r = GetDataPreset(ads_Preset))
        for (PexaAdsController::Ad_Index i : r->bannerToShowInStart) controller.ShowBanner(static_cast<int>(i));
}

void PexaAdsHandler::CallAllNativeAds(bool isOnlyNatives, Ads_Preset ads_Preset) {
    if (!PexaAdsController::isInitialized || !PexaAdsController::Instance) return;
    PexaAdsController& controller = *PexaAdsController::Instance;
    if (isOnlyNatives) controller.HideAllBanners();
    if (const AdsPresetsHandler* r = GetDataPreset(ads_Preset))
        for (PexaAdsController::Ad_Index i : r->nativeToShowInStart) controller.ShowNativeAd(static_cast<int>(i));
}

void PexaAdsHandler::HideAllBanners() {
    if (PexaAdsController::Instance) PexaAdsController::Instance->HideAllBanners();
}

void PexaAdsHandler::HideAllNatives() {
    if (PexaAdsController::Instance) PexaAdsController::Instance->HideAllNatives();
}

void PexaAdsHandler::showInterstitial() {
    if (PexaAdsController::Instance) PexaAdsController::Instance->ShowInterstitial();
}

// An instant call bypasses the gates and leaves their stored state untouched.
void PexaAdsHandler::CallPexaInterstitialAd(bool isInstantCall) {
    if (isInstantCall) {
        showInterstitial();
        return;
    }
    const PacingKeys& keys = pacingKeys();
    if (isToBlockFirstTime) {
        const std::string& key = keys.firstTimeUse;
        // The stored value goes 0, 1, 2: the first paced request is held back, the second shows
        // regardless of the interval, and from 2 on the rules below decide.
        const int f = engine::Prefs::getInt(key, 0);
        if (f == 0) {
            engine::Prefs::setInt(key, 1);
            return;
        }
        if (f == 1) {
            engine::Prefs::setInt(key, 2);
            showInterstitial();
            return;
        }
    }
    if (!blockIntervalWise) {
        showInterstitial();
        return;
    }
    // Presence of the key marks the extra ad as used, once per scene name; the interval counter is
    // not advanced by it.
    if (isToShowBeforeInterval && !engine::Prefs::hasKey(keys.beforeInterval)) {
        showInterstitial();
        engine::Prefs::setInt(keys.beforeInterval, 1);
        return;
    }
    if (canShowInterstitial()) showInterstitial();
}

// Asking changes the answer, so call this once per request. With interval 2 the counter goes 0, 1,
// 2, 0 and the results are false, false, true; an interval of zero or less allows every request.
bool PexaAdsHandler::canShowInterstitial() {
    const int c = CurrentInterval();
    if (c < interval) {
        setCurrentInterval(c + 1);
        return false;
    }
    setCurrentInterval(0);
    return true;
}

int PexaAdsHandler::CurrentInterval() const { return engine::Prefs::getInt(pacingKeys().interval, 0); }

void PexaAdsHandler::setCurrentInterval(int value) { engine::Prefs::setInt(pacingKeys().interval, value); }

} // namespace game
