#pragma once

#include "engine/data/EnumMember.h"
#include "engine/data/Reflection.h"
#include "game/ads/Reward_Type.h"
#include "packages/ads_sdk/AdError.h"
#include "packages/ads_sdk/AdView.h"

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace packages::ads {
class FullScreenAd;
}

namespace game {

struct MultiBannerDetails;
struct MultiNativeDetails;

// The one long-lived component that talks to the ads mediation SDK: initialises it, keeps every
// configured banner and native view, keeps one interstitial, rewarded, rewarded-interstitial and
// app-open ad loaded (retrying failed loads), shows an app-open ad at start-up and whenever the
// app comes back to the front, and shows and hides ads by their 1-based index. Which ads appear
// when is the pacing handler's decision. The first controller created stays for the whole run.
class PexaAdsController : public engine::Behaviour {
public:
    enum class Vertical_Alignment : std::int32_t { Vertical_Top = 0, Vertical_Bottom = 1, Vertical_Center = 2 };
    enum class Horizontal_Alignment : std::int32_t { Horizontal_Center = 0, Horizontal_Left = 1, Horizontal_Right = 2 };
    enum class Banner_Type : std::int32_t { Banner = 0, LargeBanner = 1, SmartBanner = 2, AdaptiveBanner = 3 };
    enum class Banner_Alignment : std::int32_t {
        Top_Left = 0, Top_Center = 1, Top_Right = 2, Center_Left = 3, Center_Center = 4,
        Center_Right = 5, Bottom_Left = 6, Bottom_Center = 7, Bottom_Right = 8
    };
    enum class Native_Alignment : std::int32_t {
        Top_Left = 0, Top_Right = 1, Center_Left = 2, Center_Right = 3, Bottom_Left = 4, Bottom_Right = 5
    };
    enum class Ad_Index : std::int32_t { One = 1, Two = 2, Three = 3, Four = 4, Five = 5, Six = 6, Seven = 7, Eight = 8, Nine = 9, Ten = 10 };

    friend std::span<const engine::EnumMember<Vertical_Alignment>> enumMembers(Vertical_Alignment);
    friend std::span<const engine::EnumMember<Horizontal_Alignment>> enumMembers(Horizontal_Alignment);
    friend std::span<const engine::EnumMember<Banner_Type>> enumMembers(Banner_Type);
    friend std::span<const engine::EnumMember<Banner_Alignment>> enumMembers(Banner_Alignment);
    friend std::span<const engine::EnumMember<Native_Alignment>> enumMembers(Native_Alignment);
    friend std::span<const engine::EnumMember<Ad_Index>> enumMembers(Ad_Index);

    // The failure code after which a load is not tried again.
    static constexpr int noRetryCode = packages::ads::AdError::doNotRetry;
    static constexpr float nativeWidth = 600.0f, nativeHeight = 500.0f;

    static inline engine::Ref<PexaAdsController> Instance;
    static inline bool isInitialized = false;

    bool isHaveAppOpen = true;
    bool isAutoPause = true;
    std::vector<MultiBannerDetails> multipleBanners;
    std::vector<MultiNativeDetails> multipleNatives;
    Horizontal_Alignment currentHorizontalAlignment = Horizontal_Alignment::Horizontal_Center;
    Vertical_Alignment currentVerticalAlignment = Vertical_Alignment::Vertical_Top;
    int currentNativeVerticalAlignment;   // SDK position flags
    int currentNativeHorizontalAlignment;
    Reward_Type currentRewardType = Reward_Type::Coins;
    int currentVal = 0;
    std::vector<std::shared_ptr<packages::ads::AdView>> multipleBannerAdView;
    std::vector<std::shared_ptr<packages::ads::AdView>> multipleNativeAdView;
    bool canShowOpenAdd = true;
    bool isToShowAppOpen = false;
    std::array<int, 3> vertical;   // SDK flags by Vertical_Alignment
    std::array<int, 3> horizontal; // SDK flags by Horizontal_Alignment

    PexaAdsController();
    ~PexaAdsController() override;
    static void describe(engine::TypeBuilder<PexaAdsController>& t);

    // On creation: the first controller stays (kept across scene loads); a later one removes itself.
    void awake() override;
    // Once before the first frame: the view slots, the SDK's events and retries, then initialisation.
    void start() override;
    // Whenever the app comes back to the front: an app-open ad, unless another ad is open.
    void onApplicationFocus(bool focused) override;

    void ShowBanner(int index);
    void HideBannerAd(int index);
    void HideAllBanners();
    void ShowNativeAd(int index);
    void HideNativeAd(int index);
    void HideAllNatives();
    void ShowInterstitial();
    void ShowRewarded(Reward_Type reward_Type, int val);
    void hideAllAds();

    void LoadAllBanners();
    void CallBannerAtIndex(int i);
    void InitializeBannerAds(int i, Banner_Type type, int verticalFlag, int horizontalFlag);
    void LoadAllNatives();
    void RequestNativeAd(int i);
    void RequestInterstitial();
    void RequestRewardedAds();
    void RequestRewardedInterstitial();
    void LoadAppOpen(bool isToShow);
    void ShowAppOpen();
    void setAlignments(Banner_Alignment alignment);
    void setNativeAlignments(Native_Alignment alignment);
    static packages::ads::BannerSize getBannerSize(Banner_Type type);

private:
    bool isPrimary_ = false; // this is the controller of the run (not a later copy removing itself)
    void onSdkInitialized(bool success, const std::string& error);
    void setUpAppOpen();
    void setUpInterstitial();
    void setUpRewarded();
    void setUpRewardedInterstitial();
    static packages::ads::FullScreenAd& appOpenAd();
};

// One configured banner; its place in the list is its index.
struct MultiBannerDetails {
    PexaAdsController::Ad_Index ad_Index = PexaAdsController::Ad_Index::One; // a label only
    bool canBeShown = true;
    PexaAdsController::Banner_Type banner_Type = PexaAdsController::Banner_Type::Banner;
    PexaAdsController::Banner_Alignment banner_Alignment = PexaAdsController::Banner_Alignment::Top_Center;

    static void describe(engine::TypeBuilder<MultiBannerDetails>& t);
};

// One configured native ad; its place in the list is its index.
struct MultiNativeDetails {
    PexaAdsController::Ad_Index Ad_Index = PexaAdsController::Ad_Index::One; // a label only
    bool canBeShown = true;
    PexaAdsController::Native_Alignment native_Alignment = PexaAdsController::Native_Alignment::Center_Right;

    static void describe(engine::TypeBuilder<MultiNativeDetails>& t);
};

} // namespace game
