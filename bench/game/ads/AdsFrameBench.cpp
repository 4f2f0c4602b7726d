// A frame of the shipped gameplay scene with the ads of a run on screen (three banners and a native
// ad from the controller kept since start-up, the SDK's overlay drawn, and one paced interstitial
// request a frame) beside the same frame without the controller and without the requests.
#include "bench/AllocationCounter.h"
#include "bench/ShippedWorld.h"

#include "app/Game.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/SceneLoader.h"
#include "engine/log/Console.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/World.h"
#include "game/ads/PexaAdsController.h"
#include "game/ads/PexaAdsHandler.h"
#include "game/mission/GameManager.h"
#include "game/shooter/Bootstraper.h"
#include "packages/ads_sdk/AdsSdk.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

namespace {

// Two benchmarks build the same kind of world, differing only in a constructor flag, and time one
// `step` per iteration. Construction does the loading, starts the mission and lets the ads settle,
// so the loops measure steady frames. Allocations are read as the difference of a running count
// taken just before and just after the loop, divided by the frames stepped.
constexpr float frameTime = 1.0f / 60.0f;
namespace sdk = packages::ads;
using PAC = game::PexaAdsController;

// Both variants take the same 121 steps before timing (1 after the load, then 60 and 60), so they
// enter the measured loop at the same point of game time.
struct GamePlayWorld : bench::ShippedWorld {
    explicit GamePlayWorld(bool withAds) {
        sdk::AdOutcomes& outcomes = world->system<sdk::AdsSdk>().outcomes();
        // Equal bounds leave no spread in the latency: 0.1 s is about 6 frames at 1/60 s, well
        // inside the 60 frames stepped before the ads are shown.
        outcomes.minLatency = outcomes.maxLatency = 0.1f;
        outcomes.fillRate = 1.0f;
        // Interstitials never fill: the pacing is checked every frame, and nothing pauses the game.
        outcomes.setStanding(sdk::AdFormat::Interstitial, {false, sdk::AdError::doNotRetry});
        if (withAds) {
            engine::SceneObject& holder = world->createObject("AdsController");
            auto& c = holder.addComponent<PAC>();
            c.isHaveAppOpen = false;
            c.multipleBanners = {{PAC::Ad_Index::One, true, PAC::Banner_Type::Banner, PAC::Banner_Alignment::Top_Center},
                                 {PAC::Ad_Index::Two, true, PAC::Banner_Type::Banner, PAC::Banner_Alignment::Bottom_Left},
                                 {PAC::Ad_Index::Three, true, PAC::Banner_Type::Banner, PAC::Banner_Alignment::Bottom_Right}};
            c.multipleNatives = {{PAC::Ad_Index::One, true, PAC::Native_Alignment::Center_Right}};
        }
        world->loadScene("GamePlay");
        world->step(frameTime);
        // `Instance` is dereferenced unchecked, so this has to follow the scene load and its first
        // step.
        game::GameManager::Instance->objectiveOkClickListener();
        for (int i = 0; i < 60; ++i) world->step(frameTime); // initialised, every view loaded
        // Without an instance the show calls are skipped here, and the benchmark's own check on
        // the set-up follows.
        if (withAds && PAC::Instance) {
            for (int i = 1; i <= 3; ++i) PAC::Instance->ShowBanner(i);
            PAC::Instance->ShowNativeAd(1);
        }
        for (int i = 0; i < 60; ++i) world->step(frameTime);
    }
};

void BM_GamePlayFrameWithAds(benchmark::State& state) {
    GamePlayWorld w(true);
    // Four views are the three banners plus one native ad. Returning before the loop keeps a world
    // lacking them from being timed as one with ads.
    if (!PAC::isInitialized || w.world->system<sdk::AdsSdk>().views().size() != 4) {
        state.SkipWithError("the ads did not come up");
        return;
    }
    // The check above counts views whether visible or not, so this figure tells whether they were
    // really on screen.
    int visible = 0;
    for (const auto& v : w.world->system<sdk::AdsSdk>().views()) visible += v->isVisible() ? 1 : 0;
    const std::size_t before = bench::allocationCount();
    std::int64_t frames = 0;
    for (auto _ : state) {
        // Made inside the timed loop, so the request's cost counts towards the frame.
        game::PexaAdsHandler::Instance->CallPexaInterstitialAd(false);
        w.world->step(frameTime);
        ++frames;
    }
    state.counters["ads shown"] = visible;
    state.counters["allocs/frame"] =
        benchmark::Counter(static_cast<double>(bench::allocationCount() - before) / static_cast<double>(frames));
}
// A fixed count gives both benchmarks the same stretch of play: 3000 frames at 1/60 s are 50 s.
BENCHMARK(BM_GamePlayFrameWithAds)->Unit(benchmark::kMicrosecond)->Iterations(3000);

void BM_GamePlayFrameWithoutAds(benchmark::State& state) {
    GamePlayWorld w(false);
    const std::size_t before = bench::allocationCount();
    std::int64_t frames = 0;
    for (auto _ : state) {
        w.world->step(frameTime);
        ++frames;
    }
    state.counters["allocs/frame"] =
        benchmark::Counter(static_cast<double>(bench::allocationCount() - before) / static_cast<double>(frames));
}
BENCHMARK(BM_GamePlayFrameWithoutAds)->Unit(benchmark::kMicrosecond)->Iterations(3000);

} // namespace
