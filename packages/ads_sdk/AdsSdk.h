#pragma once

#include "packages/ads_sdk/AdError.h"
#include "packages/ads_sdk/AdEvent.h"
#include "packages/ads_sdk/AdOutcomes.h"
#include "packages/ads_sdk/AdView.h"
#include "packages/ads_sdk/FullScreenAd.h"

#include "engine/core/Ref.h"
#include "engine/scene/WorldSystem.h"

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class SceneObject;
class Text;
}

namespace packages::ads {

// The ads mediation SDK, simulated: initialisation, four full-screen ad objects and banner and
// native views, whose loads fill or fail as the outcome table and its seeded chance say, after a
// load latency of real time. Every event is raised on the main thread at the end of a frame (never
// inside the call that caused it). On screen the ads are plain placeholders drawn over the game
// ("Advertisement" and the format); a full-screen ad pauses the game behind it when auto-pause is
// on (time scale 0.01, sound off) and puts both back when it closes. Nothing leaves the machine.
class AdsSdk final : public engine::WorldSystem {
public:
    static constexpr const char* logTag = "[AdsSdk]";

    // The world's SDK (made on first use).
    static AdsSdk& current();
    // The world's SDK when one has been made, else nullptr.
    static AdsSdk* find();
    // Whether ads are drawn at all (--no-ads turns them off for the run; pacing goes on).
    static void setOverlaysEnabled(bool on) { overlaysEnabled() = on; }
    static bool& overlaysEnabled();

    AdOutcomes& outcomes() { return outcomes_; }

    // Start-up: the privacy dialog setting, auto-pause, then initialise (its event follows).
    void setPrivacyDialog(bool show) { privacyDialog_ = show; }
    bool privacyDialog() const { return privacyDialog_; }
    void setAutoPause(bool on) { autoPause_ = on; }
    bool autoPause() const { return autoPause_; }
    void initialise();
    bool isInitialised() const { return initialised_; }
    bool initialisationFails = false; // scripted
    AdEvent<bool, std::string> initialisedEvent; // success, error text

    FullScreenAd& interstitial() { return interstitial_; }
    FullScreenAd& rewarded() { return rewarded_; }
    FullScreenAd& rewardedInterstitial() { return rewardedInterstitial_; }
    FullScreenAd& appOpen() { return appOpen_; }
    FullScreenAd* fullScreen(AdFormat format);

    std::shared_ptr<AdView> createBanner(BannerSize size, int positionFlags);
    std::shared_ptr<AdView> createNative(int positionFlags, engine::Vector2 offset, engine::Vector2 size);
    // The live views (destroyed ones are dropped at the end of the frame).
    const std::vector<std::shared_ptr<AdView>>& views() const { return views_; }

    // Whether an ad of `format` is on the screen now (banners and natives: any of them).
    bool isShown(AdFormat format) const;
    // Loads started so far, per format (tests and benchmarks read them).
    int loadsStarted(AdFormat format) const { return loadsStarted_[static_cast<std::size_t>(format)]; }

    // Calls `fn` at the end of the frame once `delaySeconds` of real time have passed.
    void post(float delaySeconds, std::function<void()> fn);

    void endOfFrame() override;

private:
    friend class FullScreenAd;
    friend class AdView;
    struct Pending {
        double due;
        std::uint64_t order;
        std::function<void()> fn;
    };
    void startLoad(AdFormat format, std::function<void(bool fills, AdError error)> done);
    void opened(FullScreenAd& ad);
    void finished(FullScreenAd& ad);
    void drawOverlay();
    engine::SceneObject& overlayRoot();

    AdOutcomes outcomes_;
    bool privacyDialog_ = false;
    bool autoPause_ = false;
    bool initialised_ = false;
    bool initialising_ = false;
    FullScreenAd interstitial_{AdFormat::Interstitial};
    FullScreenAd rewarded_{AdFormat::Rewarded};
    FullScreenAd rewardedInterstitial_{AdFormat::RewardedInterstitial};
    FullScreenAd appOpen_{AdFormat::AppOpen};
    std::vector<std::shared_ptr<AdView>> views_;
    std::vector<Pending> pending_;
    std::vector<Pending> due_; // kept: delivering allocates nothing once it has grown
    std::uint64_t order_ = 0;
    std::array<int, 6> loadsStarted_{};
    float pausedTimeScale_ = 1.0f; // what auto-pause put back
    float pausedVolume_ = 1.0f;
    double lastTime_ = -1.0;

    // The placeholders drawn over the game.
    engine::Ref<engine::SceneObject> overlay_;
    std::vector<engine::Ref<engine::SceneObject>> viewBoxes_;
    engine::Ref<engine::SceneObject> modal_;
    engine::Ref<engine::Text> modalTitle_;
    engine::Ref<engine::Text> modalCountdown_;
    int shownSecondsLeft_ = -1;
    const FullScreenAd* shownAd_ = nullptr; // compared only, never followed
};

} // namespace packages::ads
