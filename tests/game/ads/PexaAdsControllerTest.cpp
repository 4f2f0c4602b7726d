/*
 * Drives the ads controller against the simulated ad SDK and compares the SDK's state with what
 * the controller should have asked for. Tests build a Startup scene with addController, then move
 * the clock with seconds or frames, because SDK answers arrive after a delay. Initialisation uses
 * up one latency and the first loads another, so tests that need a loaded ad wait at least two.
 * Outcomes that must fail are set before the scene is built, since the controller starts the SDK
 * on its own once it exists.
 */
#include "tests/game/ads/AdsFixture.h"

using namespace engine;
using game::PexaAdsController;
namespace sdk = packages::ads;

namespace {

class AdController : public ads_test::AdsFixture {};

TEST_F(AdController, InitialisesThenShowsTheAppOpenAdAndKeepsEveryFormatLoaded) {
    loadBuiltScene("Startup", [&](Scene& s) { addController(s); });
    ASSERT_TRUE(PexaAdsController::Instance);
    EXPECT_TRUE(ads().autoPause());
    EXPECT_TRUE(ads().privacyDialog());
    EXPECT_TRUE(ads().interstitial().retriesOnFailure());
    // The SDK answers after its latency, so right after the scene is built the flag must still be
    // down.
    EXPECT_FALSE(PexaAdsController::isInitialized);
    // 0.3 s is 18 frames of 1/60 s: past the 15 frames of initialisation latency, but short of the
    // 30 at which the first loads finish.
    seconds(latency + 0.05);
    EXPECT_TRUE(PexaAdsController::isInitialized);
    EXPECT_TRUE(logged("[Pexamed] OnSdkInitializedEvent, success:True, error: "));
    EXPECT_TRUE(logged("[Pexamed] The initialization has succeeded"));
    // Another 18 frames make 36, enough for the loads started by the initialisation to arrive.
    seconds(latency + 0.05);
    EXPECT_TRUE(ads().appOpen().isShowing());
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.01f); // auto-pause behind the full-screen ad
    EXPECT_TRUE(ads().interstitial().isLoaded());
    EXPECT_TRUE(ads().rewarded().isLoaded());
    EXPECT_TRUE(ads().rewardedInterstitial().isLoaded());
    // Banner 1 and the native are made (hidden); banner 2 is not to be shown at start.
    ASSERT_EQ(ads().views().size(), 2u);
    EXPECT_EQ(visible(sdk::AdFormat::Banner), 0);
    // Views stand in the order they were made: the banner in slot 0, then the native.
    EXPECT_EQ(ads().views()[0]->positionFlags(), sdk::position::top | sdk::position::horizontalCenter);
    EXPECT_EQ(ads().views()[1]->positionFlags(), sdk::position::verticalCenter | sdk::position::right);
    EXPECT_EQ(ads().views()[1]->nativeSize(), Vector2(600, 500));

    ads().appOpen().close();
    frames(2);
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
    EXPECT_FALSE(ads().appOpen().isShowing());
    // Closing the ad starts a new load, which needs a latency of its own before isLoaded can be
    // true.
    seconds(latency + 0.05);
    EXPECT_TRUE(ads().appOpen().isLoaded()); // the next one preloaded, not shown
    EXPECT_FALSE(ads().appOpen().isShowing());
}

TEST_F(AdController, AFailedInitialisationLeavesTheAppWithoutAds) {
    // Must be set before the scene is built, because the controller's start triggers the
    // initialisation.
    ads().initialisationFails = true;
    loadBuiltScene("Startup", [&](Scene& s) { addController(s); });
    seconds(1);
    EXPECT_FALSE(PexaAdsController::isInitialized);
    EXPECT_TRUE(logged("[Pexamed] OnSdkInitializedEvent, success:False, error: No network connection"));
    EXPECT_TRUE(logged("[Pexamed] The initialization has failed"));
    EXPECT_EQ(ads().loadsStarted(sdk::AdFormat::Interstitial), 0);
}

TEST_F(AdController, ASecondControllerRemovesItselfAndTheFirstStays) {
    PexaAdsController* first = nullptr;
    loadBuiltScene("Startup", [&](Scene& s) { first = &addController(s); });
    world->registerScene("Again", [&](Scene& s) { addController(s); });
    world->loadScene("Again");
    // Gives the second controller its frames to start, find Instance taken and remove itself.
    frames(2);
    EXPECT_EQ(PexaAdsController::Instance.get(), first);
    EXPECT_EQ(world->findObjectsOfType<PexaAdsController>().size(), 1u);
}

TEST_F(AdController, BannersByIndexOutsideTheListAreIgnoredAndAMissingOneIsMadeHidden) {
    PexaAdsController* c = nullptr;
    loadBuiltScene("Startup", [&](Scene& s) { c = &addController(s); });
    seconds(1);
    // Two views at this point, banner 1 and the native; calls with a bad number must leave that
    // count alone.
    const std::size_t views = ads().views().size();
    // Banner numbers count from 1, so with two configured banners both 3 and 0 fall outside the
    // list.
    c->ShowBanner(3);
    c->ShowBanner(0);
    EXPECT_EQ(ads().views().size(), views);
    // Banner 2 does not exist yet: its slot number is logged and it is made hidden.
    c->ShowBanner(2);
    EXPECT_TRUE(logged("1"));
    // Banner number 2 lives in slot 1 of the zero-based view list.
    ASSERT_TRUE(c->multipleBannerAdView[1]);
    EXPECT_FALSE(c->multipleBannerAdView[1]->isShown());
    EXPECT_EQ(c->multipleBannerAdView[1]->positionFlags(), sdk::position::bottom | sdk::position::right);
    EXPECT_EQ(c->multipleBannerAdView[1]->size(), sdk::BannerSize::Large);
    // The first call just made the view; this second one turns it on, and the wait lets its ad
    // load so that it becomes visible.
    c->ShowBanner(2);
    seconds(latency + 0.05);
    EXPECT_TRUE(c->multipleBannerAdView[1]->isVisible());
    c->HideAllBanners();
    EXPECT_EQ(visible(sdk::AdFormat::Banner), 0);
}

// One failed first load: the format it hits, the error code, whether a new load must follow at
// once, and the log line to expect.
struct RetryCase {
    const char* name;
    sdk::AdFormat format;
    int code;
    bool retried;
    // An empty text means that the log is not checked for this case.
    const char* log;
};

class AdControllerRetry : public ads_test::AdsFixture, public ::testing::WithParamInterface<RetryCase> {};

TEST_P(AdControllerRetry, AFailedLoadIsTriedAgainAtOnceUnlessItsCodeSaysNot) {
    const RetryCase& c = GetParam();
    // Queued before the controller exists, so the first load of this format takes the failure;
    // later loads use the fixture's full fill rate.
    ads().outcomes().queueLoad(c.format, {false, c.code});
    loadBuiltScene("Startup", [&](Scene& s) { addController(s, false); });
    seconds(latency + 0.05); // initialised: the first loads go out
    // Taken after the first loads went out and before they answer, so growth beyond this count is
    // a retry. With an interstitial and noFill it goes from 1 to 2.
    const int before = ads().loadsStarted(c.format);
    seconds(latency + 0.05); // the first load fails
    EXPECT_EQ(ads().loadsStarted(c.format) > before, c.retried);
    if (c.log[0]) EXPECT_TRUE(logged(c.log));
}

// noFill and networkError must lead to a new load, doNotRetry must not. The banner case expects no
// new load even for noFill, since the controller leaves banners to the SDK.
INSTANTIATE_TEST_SUITE_P(
    Codes, AdControllerRetry,
    ::testing::Values(
        RetryCase{"InterstitialNoFill", sdk::AdFormat::Interstitial, sdk::AdError::noFill, true,
                  "[Pexamed] OnInterstitialAdLoadFailedEvent event received with error: No Fill"},
        RetryCase{"InterstitialDoNotRetry", sdk::AdFormat::Interstitial, sdk::AdError::doNotRetry, false,
                  "[Pexamed] OnInterstitialAdLoadFailedEvent event received with error: Ad unit disabled"},
        RetryCase{"RewardedNetwork", sdk::AdFormat::Rewarded, sdk::AdError::networkError, true,
                  "[Pexamed] OnRewardAdLoadFailedEvent event received with error: No network connection"},
        RetryCase{"RewardedDoNotRetry", sdk::AdFormat::Rewarded, sdk::AdError::doNotRetry, false, ""},
        RetryCase{"NativeNoFill", sdk::AdFormat::Native, sdk::AdError::noFill, true,
                  "[Pexamed] OnNativeAdFailedToLoadEvent event received with error: No Fill"},
        RetryCase{"NativeDoNotRetry", sdk::AdFormat::Native, sdk::AdError::doNotRetry, false,
                  "[Pexamed] OnNativeAdFailedToLoadEvent event received with error: Ad unit disabled"},
        RetryCase{"BannerLeftToTheSdk", sdk::AdFormat::Banner, sdk::AdError::noFill, false, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AdController, FocusWhileAnInterstitialIsOpenShowsNoAppOpenAdAndAfterItClosesItDoes) {
    loadBuiltScene("Startup", [&](Scene& s) { addController(s); });
    // 0.6 s covers initialisation and the first load, so the app-open ad is up and can be closed;
    // the next wait loads its successor.
    seconds(2 * latency + 0.1);
    ads().appOpen().close();
    seconds(latency + 0.1);
    ASSERT_TRUE(ads().appOpen().isLoaded());
    PexaAdsController::Instance->ShowInterstitial();
    frames(2);
    EXPECT_TRUE(ads().interstitial().isShowing());
    EXPECT_FALSE(PexaAdsController::Instance->canShowOpenAdd);
    // Losing and regaining focus stands for the user leaving the app and coming back, which is
    // when an app-open ad may show.
    world->setApplicationFocus(false);
    world->setApplicationFocus(true);
    frames(2);
    // An app-open ad is loaded, as asserted above, so canShowOpenAdd being false is what keeps it
    // away.
    EXPECT_FALSE(ads().appOpen().isShowing());
    ads().interstitial().close();
    frames(2);
    EXPECT_TRUE(PexaAdsController::Instance->canShowOpenAdd);
    world->setApplicationFocus(false);
    world->setApplicationFocus(true);
    frames(2);
    EXPECT_TRUE(ads().appOpen().isShowing());
}

TEST_F(AdController, WithoutAppOpenAdsNoneIsLoadedOrShownEvenOnFocus) {
    loadBuiltScene("Startup", [&](Scene& s) { addController(s, false); });
    seconds(1);
    world->setApplicationFocus(false);
    world->setApplicationFocus(true);
    seconds(1);
    EXPECT_EQ(ads().loadsStarted(sdk::AdFormat::AppOpen), 0);
    EXPECT_FALSE(ads().appOpen().isShowing());
}

TEST_F(AdController, ARewardedAdEarnsOnlyWhenWatchedToItsEnd) {
    loadBuiltScene("Startup", [&](Scene& s) { addController(s, false); });
    seconds(1);
    int earned = 0;
    // Counts rewards over both showings, so the final 1 also proves that the one closed early gave
    // nothing.
    ads().rewarded().earnedEvent.subscribe([&] { ++earned; });
    PexaAdsController::Instance->ShowRewarded(game::Reward_Type::Revive, 1);
    EXPECT_EQ(PexaAdsController::Instance->currentRewardType, game::Reward_Type::Revive);
    seconds(5);
    ads().rewarded().close(); // early
    seconds(1);
    EXPECT_EQ(earned, 0);
    ASSERT_TRUE(ads().rewarded().isLoaded()); // loaded again after closing
    PexaAdsController::Instance->ShowRewarded(game::Reward_Type::Coins, 100);
    // The clip counts as watched somewhere between the 5 s that earned nothing and these 15.1 s.
    seconds(15.1);
    EXPECT_EQ(earned, 1);
    EXPECT_TRUE(ads().rewarded().isShowing()); // the user closes it
}

} // namespace
