/*
 * Checks which interstitial requests the pacing handler lets through, and how presets switch
 * banners and natives. The fixture builds one Menu scene with a controller and a handler, waits
 * out initialisation and the first loads, then counts opened interstitials. A call to request
 * carries one request to its end and leaves a reloaded ad behind, so a refusal in the next call
 * comes from pacing and not from an empty slot. Pacing progress is kept in preferences whose keys
 * end in the scene's name.
 */
#include "tests/game/ads/AdsFixture.h"

using namespace engine;
using game::Ads_Preset;
using game::PexaAdsController;
using game::PexaAdsHandler;
namespace sdk = packages::ads;

namespace {

// An initialised controller with two shown-at-start banners and one native, and the scene's
// pacing handler; every interstitial the handler lets through is counted.
class AdPacingTest : public ads_test::AdsFixture {
protected:
    void SetUp() override {
        AdsFixture::SetUp();
        loadBuiltScene("Menu", [&](Scene& s) {
            auto& c = addController(s, false);
            // Makes banner 2 exist from the start; showing a missing banner would just create it
            // hidden, and the preset tests need it to appear on the first call.
            c.multipleBanners[1].canBeShown = true;
            handler = &s.createRoot("AdsPacing").addComponent<PexaAdsHandler>();
            using I = PexaAdsController::Ad_Index;
            // Default lists banner One and no native; Preset_1 lists banner Two and native One,
            // and asks for an interstitial as well.
            handler->adsPresetsHandler = {{Ads_Preset::Default, false, false, true, {I::One}, false, {}},
                                          {Ads_Preset::Preset_1, true, false, true, {I::Two}, true, {I::One}}};
        });
        seconds(2 * latency + 0.1);
        ads().interstitial().openedEvent.subscribe([this] { ++interstitials; });
    }
    // One paced request; whether an interstitial showed (closed again, and reloaded, after).
    bool request() {
        const int before = interstitials;
        handler->CallPexaInterstitialAd(false);
        frames(2);
        if (ads().interstitial().isShowing()) ads().interstitial().close();
        // Leaves time for the reload after closing, so the next request has an ad to show.
        seconds(latency + 0.1);
        return interstitials > before;
    }
    PexaAdsHandler* handler = nullptr;
    int interstitials = 0;
};

// Request 1 is blocked as the first use, 2 and 3 show, and from then on two requests are held back
// before a show: 4 and 5 before 6, 7 and 8 before 9.
TEST_F(AdPacingTest, TheWorkedSequenceShowsAtRequestsTwoThreeSixAndNine) {
    handler->isToBlockFirstTime = true;
    handler->blockIntervalWise = true;
    handler->isToShowBeforeInterval = true;
    handler->interval = 2;
    std::vector<int> shown;
    for (int r = 1; r <= 9; ++r)
        if (request()) shown.push_back(r);
    EXPECT_EQ(shown, (std::vector<int>{2, 3, 6, 9}));
    // The first-use counter stops at 2 although nine requests were made.
    EXPECT_EQ(Prefs::getInt("FirstTimeUseMenu"), 2);
    EXPECT_EQ(Prefs::getInt("FirstTimeUseIntervalMenu"), 1);
    EXPECT_EQ(handler->CurrentInterval(), 0);
}

TEST_F(AdPacingTest, IntervalZeroShowsOnEveryRequestAndInstantCallsSkipPacing) {
    handler->blockIntervalWise = true;
    handler->interval = 0;
    for (int r = 1; r <= 3; ++r) EXPECT_TRUE(request()) << r;
    EXPECT_EQ(handler->CurrentInterval(), 0);
    handler->interval = 5;
    // With an interval of 5 a paced request would have to wait; the true argument goes around the
    // counting and shows at once.
    handler->CallPexaInterstitialAd(true);
    frames(2);
    EXPECT_TRUE(ads().interstitial().isShowing());
}

TEST_F(AdPacingTest, APresetHidesEverythingThenShowsItsOwnListsAndAsksForItsInterstitial) {
    EXPECT_EQ(visible(sdk::AdFormat::Banner), 1); // the default preset, applied once initialised
    handler->CallAds(Ads_Preset::Preset_1);
    frames(2);
    auto& c = *PexaAdsController::Instance;
    EXPECT_FALSE(c.multipleBannerAdView[0]->isShown());
    EXPECT_TRUE(c.multipleBannerAdView[1]->isShown());
    EXPECT_TRUE(c.multipleNativeAdView[0]->isShown());
    EXPECT_TRUE(ads().interstitial().isShowing()); // pacing off: the request shows
    ads().interstitial().close();
    frames(2);
    handler->SetBannerNativesPreset(Ads_Preset::Default);
    frames(2);
    EXPECT_TRUE(c.multipleBannerAdView[0]->isShown());
    EXPECT_FALSE(c.multipleBannerAdView[1]->isShown());
    EXPECT_FALSE(c.multipleNativeAdView[0]->isShown());
    EXPECT_FALSE(ads().interstitial().isShowing());
    // A preset without a record hides everything and shows nothing.
    handler->SetBannerNativesPreset(Ads_Preset::Preset_3);
    EXPECT_EQ(visible(sdk::AdFormat::Banner), 0);
}

TEST_F(AdPacingTest, BeforeInitialisationPresetsDoNothingButPacingStillAdvances) {
    // The flag is static and was raised during SetUp, so it is lowered by hand to imitate the time
    // before initialisation.
    PexaAdsController::isInitialized = false;
    handler->isToBlockFirstTime = true;
    handler->CallAds(Ads_Preset::Preset_1);
    // Preset_1 would have asked for an interstitial; a counter still at 0 shows that the request
    // was not made.
    EXPECT_EQ(Prefs::getInt("FirstTimeUseMenu"), 0);
    // A direct request still runs the first-use block, which moves the counter from 0 to 1 without
    // an ad.
    handler->CallPexaInterstitialAd(false);
    EXPECT_EQ(Prefs::getInt("FirstTimeUseMenu"), 1);
}

TEST_F(AdPacingTest, ASecondAdFacadeLogsAndTheFirstStays) {
    auto& first = world->createObject("A").addComponent<game::AdsHandler>();
    world->createObject("B").addComponent<game::AdsHandler>();
    EXPECT_EQ(game::AdsHandler::Instance.get(), &first);
    EXPECT_TRUE(logged("Already Instance defined"));
    first.showStartupAd();
    EXPECT_TRUE(logged("Show Start up AD"));
}

} // namespace
