/*
 * Runs the ads SDK for the game from one surviving controller: banners and natives in slots, and
 * four full-screen formats. awake chooses the controller, start subscribes to the SDK's answer and
 * then initialises it, and a successful answer sets up the events and makes the first requests.
 * After that the SDK's events keep ads coming, as a closed ad or a failed load asks for the next
 * one. The formats share canShowOpenAdd, which holds back the app-open ad while another
 * full-screen ad is up. Public show and hide calls count slots from 1, the loading code from 0.
 */
#include "game/ads/PexaAdsController.h"

#include "engine/log/Console.h"
#include "engine/scene/World.h"
#include "game/ads/PexaAdsHandler.h"
#include "packages/ads_sdk/AdsSdk.h"

namespace game {

namespace ads = packages::ads;
using PAC = PexaAdsController;

// The unnamed parameter only selects the overload by enum type; its value is not read. The table
// is static, so the returned span stays valid after the call. The same holds for the overloads
// below. An enumerator added to an enum needs a row in its table to have a name.
std::span<const engine::EnumMember<PAC::Vertical_Alignment>> enumMembers(PAC::Vertical_Alignment) {
    static constexpr engine::EnumMember<PAC::Vertical_Alignment> m[] = {
        {"Vertical_Top", PAC::Vertical_Alignment::Vertical_Top},
        {"Vertical_Bottom", PAC::Vertical_Alignment::Vertical_Bottom},
        {"Vertical_Center", PAC::Vertical_Alignment::Vertical_Center}};
    return m;
}
std::span<const engine::EnumMember<PAC::Horizontal_Alignment>> enumMembers(PAC::Horizontal_Alignment) {
    static constexpr engine::EnumMember<PAC::Horizontal_Alignment> m[] = {
        {"Horizontal_Center", PAC::Horizontal_Alignment::Horizontal_Center},
        {"Horizontal_Left", PAC::Horizontal_Alignment::Horizontal_Left},
        {"Horizontal_Right", PAC::Horizontal_Alignment::Horizontal_Right}};
    return m;
}
std::span<const engine::EnumMember<PAC::Banner_Type>> enumMembers(PAC::Banner_Type) {
    static constexpr engine::EnumMember<PAC::Banner_Type> m[] = {{"Banner", PAC::Banner_Type::Banner},
                                                                 {"LargeBanner", PAC::Banner_Type::LargeBanner},
                                                                 {"SmartBanner", PAC::Banner_Type::SmartBanner},
                                                                 {"AdaptiveBanner", PAC::Banner_Type::AdaptiveBanner}};
    return m;
}
std::span<const engine::EnumMember<PAC::Banner_Alignment>> enumMembers(PAC::Banner_Alignment) {
    using A = PAC::Banner_Alignment;
    // The order of these rows does not affect placement: setAlignments indexes its own tables by
    // the enumerator's value.
    static constexpr engine::EnumMember<A> m[] = {
        {"Top_Left", A::Top_Left},       {"Top_Center", A::Top_Center},       {"Top_Right", A::Top_Right},
        {"Center_Left", A::Center_Left}, {"Center_Center", A::Center_Center}, {"Center_Right", A::Center_Right},
        {"Bottom_Left", A::Bottom_Left}, {"Bottom_Center", A::Bottom_Center}, {"Bottom_Right", A::Bottom_Right}};
    return m;
}
std::span<const engine::EnumMember<PAC::Native_Alignment>> enumMembers(PAC::Native_Alignment) {
    using A = PAC::Native_Alignment;
    static constexpr engine::EnumMember<A> m[] = {{"Top_Left", A::Top_Left},       {"Top_Right", A::Top_Right},
                                                  {"Center_Left", A::Center_Left}, {"Center_Right", A::Center_Right},
                                                  {"Bottom_Left", A::Bottom_Left}, {"Bottom_Right", A::Bottom_Right}};
    return m;
}
std::span<const engine::EnumMember<PAC::Ad_Index>> enumMembers(PAC::Ad_Index) {
    using I = PAC::Ad_Index;
    static constexpr engine::EnumMember<I> m[] = {{"One", I::One},     {"Two", I::Two},   {"Three", I::Three},
                                                  {"Four", I::Four},   {"Five", I::Five}, {"Six", I::Six},
                                                  {"Seven", I::Seven}, {"Eight", I::Eight}, {"Nine", I::Nine},
                                                  {"Ten", I::Ten}};
    return m;
}

void MultiBannerDetails::describe(engine::TypeBuilder<MultiBannerDetails>& t) {
    // The strings are the names the fields are registered under, and they are case-sensitive: a
    // banner has "ad_Index" where a native has "Ad_Index".
    t.field("ad_Index", &MultiBannerDetails::ad_Index)
        .field("canBeShown", &MultiBannerDetails::canBeShown)
        .field("banner_Type", &MultiBannerDetails::banner_Type)
        .field("banner_Alignment", &MultiBannerDetails::banner_Alignment);
}

void MultiNativeDetails::describe(engine::TypeBuilder<MultiNativeDetails>& t) {
    t.field("Ad_Index", &MultiNativeDetails::Ad_Index)
        .field("canBeShown", &MultiNativeDetails::canBeShown)
        .field("native_Alignment", &MultiNativeDetails::native_Alignment);
}

// vertical and horizontal translate the two alignment enums into SDK position flags, so their
// order must follow the enumerators' values. The two native members hold SDK flags directly and
// need no such table.
PexaAdsController::PexaAdsController()
    : currentNativeVerticalAlignment(ads::position::verticalCenter),
      currentNativeHorizontalAlignment(ads::position::right),
      vertical{ads::position::top, ads::position::bottom, ads::position::verticalCenter},
      horizontal{ads::position::horizontalCenter, ads::position::left, ads::position::right} {}

PexaAdsController::~PexaAdsController() = default;

void PexaAdsController::describe(engine::TypeBuilder<PexaAdsController>& t) {
    t.field("isHaveAppOpen", &PAC::isHaveAppOpen)
        .field("isAutoPause", &PAC::isAutoPause)
        .field("multipleBanners", &PAC::multipleBanners)
        .field("multipleNatives", &PAC::multipleNatives)
        .state("currentHorizontalAlignment", &PAC::currentHorizontalAlignment)
        .state("currentVerticalAlignment", &PAC::currentVerticalAlignment)
        .state("currentNativeVerticalAlignment", &PAC::currentNativeVerticalAlignment)
        .state("currentNativeHorizontalAlignment", &PAC::currentNativeHorizontalAlignment)
        .state("currentRewardType", &PAC::currentRewardType)
        .state("currentVal", &PAC::currentVal)
        .state("canShowOpenAdd", &PAC::canShowOpenAdd)
        .state("isToShowAppOpen", &PAC::isToShowAppOpen)
        .method("ShowBanner", &PAC::ShowBanner)
        .method("HideBannerAd", &PAC::HideBannerAd)
        .method("HideAllBanners", &PAC::HideAllBanners)
        .method("ShowNativeAd", &PAC::ShowNativeAd)
        .method("HideNativeAd", &PAC::HideNativeAd)
        .method("HideAllNatives", &PAC::HideAllNatives)
        .method("ShowInterstitial", &PAC::ShowInterstitial)
        .method("hideAllAds", &PAC::hideAllAds)
        .method("ShowAppOpen", &PAC::ShowAppOpen);
}

ads::FullScreenAd& PexaAdsController::appOpenAd() { return ads::AdsSdk::current().appOpen(); }

void PexaAdsController::awake() {
    // The count takes in this controller too, so a value above 1 means that another one exists.
    int controllers = 0;
    engine::World::current().forEachObject([&](engine::SceneObject& o) {
        for (const auto& c : o.components())
            if (dynamic_cast<PexaAdsController*>(c.get())) ++controllers;
    });
    // Instance is tested as well as the count, so a controller that finds one already chosen gives
    // way and its whole object is destroyed.
    if (controllers > 1 || Instance) {
        engine::World::current().destroy(sceneObject());
        return;
    }
    // A rejected controller keeps this false, which makes start and onApplicationFocus return at
    // once should they still be called on it.
    isPrimary_ = true;
    Instance = this;
    engine::World::current().dontDestroyOnLoad(sceneObject());
}

void PexaAdsController::start() {
    if (!isPrimary_) return;
    // One empty slot for each configured entry. Until this has run the slot lists have no size, so
    // the show and hide calls fall out at their range checks.
    multipleBannerAdView.assign(multipleBanners.size(), nullptr);
    multipleNativeAdView.assign(multipleNatives.size(), nullptr);
    ads::AdsSdk& sdk = ads::AdsSdk::current();
    // The callbacks hold a Ref and test it before use, because an SDK event can arrive when this
    // controller is gone. The set-up methods below do the same.
    engine::Ref<PexaAdsController> self = this;
    sdk.initialisedEvent.subscribe([self](bool success, const std::string& error) {
        if (self) self->onSdkInitialized(success, error);
    });
    for (ads::FullScreenAd* ad : {&sdk.interstitial(), &sdk.rewarded(), &sdk.appOpen(), &sdk.rewardedInterstitial()})
        ad->setRetryOnFailure(true);
    sdk.setPrivacyDialog(true);
    sdk.setAutoPause(isAutoPause);
    // Initialising comes last, so that the subscription and the options are in place before the
    // SDK can answer.
    sdk.initialise();
}

void PexaAdsController::onSdkInitialized(bool success, const std::string& error) {
    engine::Console::log(std::string("[Pexamed] OnSdkInitializedEvent, success:") + (success ? "True" : "False") +
                         ", error: " + error);
    // After a failure isInitialized stays false and nothing is requested, so regaining focus opens
    // no ad either.
    if (!success) {
        engine::Console::log("[Pexamed] The initialization has failed");
        return;
    }
    // Events are subscribed before the first requests, so that no early result is missed. The
    // app-open format is optional and makes its first load inside its own set-up.
    if (isHaveAppOpen) setUpAppOpen();
    setUpInterstitial();
    setUpRewarded();
    setUpRewardedInterstitial();
    LoadAllBanners();
    LoadAllNatives();
    RequestInterstitial();
    RequestRewardedAds();
    RequestRewardedInterstitial();
    // Set before the handler is called, so that anything CallAds starts already finds the
    // controller initialised.
    isInitialized = true;
    if (PexaAdsHandler::Instance) PexaAdsHandler::Instance->CallAds(PexaAdsHandler::Instance->defaultPreset);
    engine::Console::log("[Pexamed] The initialization has succeeded");
}

// --- banners ---

void PexaAdsController::LoadAllBanners() {
    // canBeShown decides only which banners are created up front. ShowBanner does not look at it
    // and can create the others later.
    for (std::size_t i = 0; i < multipleBanners.size(); ++i)
        if (multipleBanners[i].canBeShown) CallBannerAtIndex(static_cast<int>(i));
}

void PexaAdsController::CallBannerAtIndex(int i) {
    const MultiBannerDetails& banner = multipleBanners.at(static_cast<std::size_t>(i));
    // This must come first: it writes the two current alignments that the next statement uses as
    // indices into the flag tables.
    setAlignments(banner.banner_Alignment);
    InitializeBannerAds(i, banner.banner_Type, vertical[static_cast<std::size_t>(currentVerticalAlignment)],
                        horizontal[static_cast<std::size_t>(currentHorizontalAlignment)]);
}

void PexaAdsController::InitializeBannerAds(int i, Banner_Type type, int verticalFlag, int horizontalFlag) {
    auto& slot = multipleBannerAdView.at(static_cast<std::size_t>(i));
    // A slot that is filled again gives up its old banner first, so two banners never share one
    // slot.
    if (slot) slot->destroy();
    // The SDK takes one position value, made by joining a vertical and a horizontal flag.
    slot = ads::AdsSdk::current().createBanner(getBannerSize(type), verticalFlag | horizontalFlag);
    // The five events of a banner are heard and need nothing.
    slot->loadedEvent.subscribe([] {});
    slot->loadFailedEvent.subscribe([](ads::AdError) {});
    slot->openedEvent.subscribe([] {});
    slot->openFailedEvent.subscribe([](ads::AdError) {});
    slot->closedEvent.subscribe([] {});
    slot->load();
    // A new banner starts hidden and appears on a later ShowBanner. The hide call counts from 1,
    // hence i + 1.
    HideBannerAd(i + 1);
}

void PexaAdsController::ShowBanner(int index) {
    // ShowBanner(1) means slot 0. With three slots, 0 and 4 become -1 and 3, and both are ignored.
    const int i = index - 1;
    if (i < 0 || i >= static_cast<int>(multipleBannerAdView.size())) return;
    if (const auto& view = multipleBannerAdView[static_cast<std::size_t>(i)]) {
        view->show();
        return;
    }
    engine::Console::log(std::to_string(i));
    // The slot is still empty, so its banner is created and loaded now. It is left hidden, like
    // those made at initialisation.
    CallBannerAtIndex(i);
}

void PexaAdsController::HideBannerAd(int index) {
    const int i = index - 1;
    if (i < 0 || i >= static_cast<int>(multipleBannerAdView.size())) return;
    // An empty slot is skipped, so hiding is harmless for a banner that was never created.
    if (const auto& view = multipleBannerAdView[static_cast<std::size_t>(i)]) view->hide();
}

void PexaAdsController::HideAllBanners() {
    for (int i = 1; i <= static_cast<int>(multipleBannerAdView.size()); ++i) HideBannerAd(i);
}

// --- natives ---

void PexaAdsController::LoadAllNatives() {
    for (std::size_t i = 0; i < multipleNatives.size(); ++i)
        if (multipleNatives[i].canBeShown) RequestNativeAd(static_cast<int>(i));
}

void PexaAdsController::RequestNativeAd(int i) {
    auto& slot = multipleNativeAdView.at(static_cast<std::size_t>(i));
    if (slot) slot->destroy();
    // Sets the two flags joined in the next statement, so it has to run before the native ad is
    // created.
    setNativeAlignments(multipleNatives.at(static_cast<std::size_t>(i)).native_Alignment);
    // The offset is zero, so the flags alone place the ad, at the fixed native width and height.
    slot = ads::AdsSdk::current().createNative(currentNativeVerticalAlignment | currentNativeHorizontalAlignment,
                                               {0, 0}, {nativeWidth, nativeHeight});
    slot->loadedEvent.subscribe([] {});
    engine::Ref<PexaAdsController> self = this;
    slot->loadFailedEvent.subscribe([self](ads::AdError error) {
        engine::Console::log("[Pexamed] OnNativeAdFailedToLoadEvent event received with error: " + error.message);
        if (self && error.code != noRetryCode) self->LoadAllNatives();
    });
    slot->load();
    // Like a banner, a native starts hidden and waits for ShowNativeAd.
    HideNativeAd(i + 1);
}

void PexaAdsController::ShowNativeAd(int index) {
    const int i = index - 1;
    if (i < 0 || i >= static_cast<int>(multipleNativeAdView.size())) return;
    if (const auto& view = multipleNativeAdView[static_cast<std::size_t>(i)]) {
        view->show();
        return;
    }
    // Creates an ad for a slot that was not filled at initialisation; it is hidden until the next
    // call for the same index.
    RequestNativeAd(i);
}

void PexaAdsController::HideNativeAd(int index) {
    const int i = index - 1;
    if (i < 0 || i >= static_cast<int>(multipleNativeAdView.size())) return;
    if (const auto& view = multipleNativeAdView[static_cast<std::size_t>(i)]) view->hide();
}

void PexaAdsController::HideAllNatives() {
    for (int i = 1; i <= static_cast<int>(multipleNativeAdView.size()); ++i) HideNativeAd(i);
}

void PexaAdsController::hideAllAds() {
    HideAllBanners();
    HideAllNatives();
}

// --- alignments and sizes ---

void PexaAdsController::setAlignments(Banner_Alignment alignment) {
    // Both tables are indexed by the alignment's value and give indices into the flag tables.
    // Value 3 gives vertical 2 and horizontal 1, which the constructor's tables turn into
    // verticalCenter and left; value 8 gives 1 and 2, so bottom and right.
    static constexpr int verticals[] = {0, 0, 0, 2, 2, 2, 1, 1, 1};
    static constexpr int horizontals[] = {1, 0, 2, 1, 0, 2, 1, 0, 2};
    const auto i = static_cast<std::size_t>(alignment);
    // A value outside the tables leaves the previous alignment in force.
    if (i >= std::size(verticals)) return;
    currentVerticalAlignment = static_cast<Vertical_Alignment>(verticals[i]);
    currentHorizontalAlignment = static_cast<Horizontal_Alignment>(horizontals[i]);
}

void PexaAdsController::setNativeAlignments(Native_Alignment alignment) {
    // Unlike the banner tables, these hold the position flags themselves. Value 3 gives 16 and 4,
    // which RequestNativeAd joins into 20.
    static constexpr int verticals[] = {8, 8, 16, 16, 32, 32};
    static constexpr int horizontals[] = {1, 4, 1, 4, 1, 4};
    const auto i = static_cast<std::size_t>(alignment);
    if (i >= std::size(verticals)) return;
    currentNativeVerticalAlignment = verticals[i];
    currentNativeHorizontalAlignment = horizontals[i];
}

ads::BannerSize PexaAdsController::getBannerSize(Banner_Type type) {
    switch (type) {
    case Banner_Type::LargeBanner: return ads::BannerSize::Large;
    case Banner_Type::SmartBanner: return ads::BannerSize::Smart;
    case Banner_Type::AdaptiveBanner: return ads::BannerSize::Adaptive;
    // Covers Banner and also any value without a case of its own.
    default: return ads::BannerSize::Standard;
    }
}

// --- full-screen formats ---

void PexaAdsController::setUpInterstitial() {
    ads::FullScreenAd& ad = ads::AdsSdk::current().interstitial();
    engine::Ref<PexaAdsController> self = this;
    ad.loadedEvent.subscribe([] {});
    ad.loadFailedEvent.subscribe([self](ads::AdError e) {
        engine::Console::log("[Pexamed] OnInterstitialAdLoadFailedEvent event received with error: " + e.message);
        // noRetryCode ends the chain of retries; any other failure asks for a new ad at once.
        if (self && e.code != noRetryCode) self->RequestInterstitial();
    });
    // Closing a full-screen ad can give the app its focus back. With this off, onApplicationFocus
    // does not put an app-open ad on top; the closed event turns it on again.
    ad.openedEvent.subscribe([self] { if (self) self->canShowOpenAdd = false; });
    ad.openFailedEvent.subscribe([self](ads::AdError e) {
        engine::Console::log("[Pexamed] OnInterstitialAdOpenFailedEvent event received with error: " + e.message);
        ads::FullScreenAd& again = ads::AdsSdk::current().interstitial();
        // An interstitial that failed to open but is still loaded is tried again without a new
        // load.
        if (self && again.isLoaded()) again.show();
    });
    ad.closedEvent.subscribe([self] {
        if (!self) return;
        self->canShowOpenAdd = true;
        // The next interstitial is fetched as soon as this one closes, so that it can be ready for
        // the next ShowInterstitial.
        self->RequestInterstitial();
    });
}

void PexaAdsController::setUpRewarded() {
    ads::FullScreenAd& ad = ads::AdsSdk::current().rewarded();
    engine::Ref<PexaAdsController> self = this;
    ad.loadedEvent.subscribe([] {});
    ad.loadFailedEvent.subscribe([self](ads::AdError e) {
        // With noRetryCode this returns before the log line, so such a failure leaves no trace in
        // the console from here.
        if (!self || e.code == noRetryCode) return;
        self->RequestRewardedAds();
        engine::Console::log("[Pexamed] OnRewardAdLoadFailedEvent event received with error: " + e.message);
    });
    ad.openedEvent.subscribe([self] { if (self) self->canShowOpenAdd = false; });
    ad.openFailedEvent.subscribe([self](ads::AdError e) {
        engine::Console::log("[Pexamed] OnRewardAdOpenFailedEvent event received with error: " + e.message);
        // A failed opening leads to a fresh load, where the interstitial shows its loaded ad
        // again.
        if (self) self->RequestRewardedAds();
    });
    ad.closedEvent.subscribe([self] {
        if (!self) return;
        self->canShowOpenAdd = true;
        self->RequestRewardedAds();
    });
    ad.earnedEvent.subscribe([] {});
}

void PexaAdsController::setUpRewardedInterstitial() {
    ads::FullScreenAd& ad = ads::AdsSdk::current().rewardedInterstitial();
    engine::Ref<PexaAdsController> self = this;
    ad.loadedEvent.subscribe([] {});
    ad.loadFailedEvent.subscribe([self](ads::AdError e) {
        engine::Console::log("[Pexamed] OnRewardedInterstitialAdLoadFailedEvent event received with error: " + e.message);
        if (self && e.code != noRetryCode) self->RequestRewardedInterstitial();
    });
    ad.openedEvent.subscribe([self] { if (self) self->canShowOpenAdd = false; });
    // Only logged: this format neither shows again nor reloads when an opening fails.
    ad.openFailedEvent.subscribe([](ads::AdError e) {
        engine::Console::log("[Pexamed] OnRewardedInterstitialAdOpenFailedEvent event received with error: " + e.message);
    });
    ad.closedEvent.subscribe([self] {
        if (!self) return;
        self->canShowOpenAdd = true;
        self->RequestRewardedInterstitial();
    });
    ad.earnedEvent.subscribe([] {});
}

void PexaAdsController::setUpAppOpen() {
    ads::FullScreenAd& ad = appOpenAd();
    engine::Ref<PexaAdsController> self = this;
    ad.loadedEvent.subscribe([self] {
        // The flag tells a load that was asked for in order to show from one that only fills the
        // stock.
        if (self && self->isToShowAppOpen) self->ShowAppOpen();
    });
    ad.loadFailedEvent.subscribe([self](ads::AdError e) {
        engine::Console::log(std::string(ads::AdsSdk::logTag) + " App Open ad load failed" + e.message);
        // The retry asks for showing, even when the failed load was a quiet one made after a
        // close.
        if (self && e.code != noRetryCode) self->LoadAppOpen(true);
    });
    ad.openFailedEvent.subscribe([self](ads::AdError e) {
        engine::Console::log(std::string(ads::AdsSdk::logTag) + " App Open ad open failed" + e.message);
        if (self) self->ShowAppOpen();
    });
    ad.closedEvent.subscribe([self] {
        // The replacement is loaded without showing, or each closed app-open ad would be followed
        // by the next. It waits for a focus change.
        if (self) self->LoadAppOpen(false);
    });
    ad.openedEvent.subscribe([] {});
    // Comes after the subscriptions and asks for showing, so the first app-open ad appears as soon
    // as it has loaded.
    LoadAppOpen(true);
}

void PexaAdsController::RequestInterstitial() { ads::AdsSdk::current().interstitial().load(); }

void PexaAdsController::ShowInterstitial() {
    ads::FullScreenAd& ad = ads::AdsSdk::current().interstitial();
    // Does nothing when no ad is ready, and starts no load; loading is left to initialisation and
    // to the closed and failed events.
    if (ad.isLoaded()) ad.show();
}

void PexaAdsController::RequestRewardedAds() { ads::AdsSdk::current().rewarded().load(); }

void PexaAdsController::RequestRewardedInterstitial() { ads::AdsSdk::current().rewardedInterstitial().load(); }

void PexaAdsController::ShowRewarded(Reward_Type reward_Type, int val) {
    // The reward is recorded before any ad is shown, so it is in place while the ad runs. It is
    // overwritten even when neither format has an ad ready.
    currentRewardType = reward_Type;
    currentVal = val;
    ads::AdsSdk& sdk = ads::AdsSdk::current();
    // The rewarded ad has priority, and the rewarded interstitial stands in when only that one is
    // loaded.
    if (sdk.rewarded().isLoaded()) sdk.rewarded().show();
    else if (sdk.rewardedInterstitial().isLoaded()) sdk.rewardedInterstitial().show();
}

void PexaAdsController::LoadAppOpen(bool isToShow) {
    // Set before the load starts, because the loaded event reads it to decide whether to show.
    isToShowAppOpen = isToShow;
    appOpenAd().load();
}

void PexaAdsController::ShowAppOpen() {
    // Without a loaded ad the request is remembered through the flag, and the loaded event calls
    // back here to show it.
    if (appOpenAd().isLoaded()) appOpenAd().show();
    else LoadAppOpen(true);
}

void PexaAdsController::onApplicationFocus(bool focused) {
    // Acts only on gaining focus, in the chosen controller, with app-open ads switched on and the
    // SDK ready.
    if (!isPrimary_ || !focused || !isHaveAppOpen || !isInitialized) return;
    if (canShowOpenAdd) ShowAppOpen();
}

} // namespace game
