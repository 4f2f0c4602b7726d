#pragma once

#include "packages/ads_sdk/AdError.h"
#include "packages/ads_sdk/AdEvent.h"
#include "packages/ads_sdk/AdFormat.h"

namespace packages::ads {

// One of the SDK's shared full-screen ad objects (interstitial, rewarded, rewarded interstitial,
// app open): load, is-loaded, show, and the events of its life. A shown ad runs for its length of
// real time with a countdown; a rewarded one earns its reward only when it has run to the end.
class FullScreenAd {
public:
    explicit FullScreenAd(AdFormat format) : format_(format) {}

    AdFormat format() const { return format_; }
    // Starts a load; nothing while one is under way or an ad is loaded.
    void load();
    bool isLoaded() const { return loaded_; }
    // Opens the loaded ad; without one, the open fails.
    void show();
    // The SDK's own retry: a failed load is tried again after retryDelaySeconds.
    void setRetryOnFailure(bool on) { retry_ = on; }
    bool retriesOnFailure() const { return retry_; }

    bool isShowing() const { return showing_; }
    // Seconds of the ad left to run (0 when it is not showing or has run to its end).
    float secondsLeft() const { return secondsLeft_; }
    // How long a shown ad runs before it may be closed with its reward.
    float lengthSeconds() const;
    static constexpr float retryDelaySeconds = 5.0f;

    // The user closes the ad (a rewarded one closed before its end earns nothing).
    void close();

    AdEvent<> loadedEvent;
    AdEvent<AdError> loadFailedEvent;
    AdEvent<> openedEvent;
    AdEvent<AdError> openFailedEvent;
    AdEvent<> closedEvent;
    AdEvent<> earnedEvent; // rewarded formats only

private:
    friend class AdsSdk;
    AdFormat format_;
    bool loaded_ = false;
    bool loading_ = false;
    bool showing_ = false;
    bool earned_ = false;
    bool retry_ = false;
    bool closeAtEnd_ = false; // scripted: the viewer watches to the end and closes
    float secondsLeft_ = 0.0f;
};

} // namespace packages::ads
