/*
 * Guards the load, show and close requests of one ad with its state flags and hands the accepted
 * ones to the shared AdsSdk, whose later callbacks report back through the ad's events.
 */
#include "packages/ads_sdk/FullScreenAd.h"

#include "packages/ads_sdk/AdsSdk.h"

namespace packages::ads {

float FullScreenAd::lengthSeconds() const {
    switch (format_) {
    case AdFormat::Rewarded: return 15.0f;
    case AdFormat::RewardedInterstitial: return 10.0f;
    case AdFormat::AppOpen: return 4.0f;
    default: return 5.0f;
    }
}

void FullScreenAd::load() {
    if (loading_ || loaded_) return;
    loading_ = true;
    AdsSdk& sdk = AdsSdk::current();
    sdk.startLoad(format_, [this](bool fills, AdError error) {
        loading_ = false;
        if (fills) {
            loaded_ = true;
            loadedEvent.raise();
            return;
        }
        loadFailedEvent.raise(error);
        if (retry_)
            AdsSdk::current().post(retryDelaySeconds, [this] {
                // Another load may have started or finished during the wait, so the state is
                // checked again; a retry that fails too schedules the next while retry_ is on.
                if (!loaded_ && !loading_ && !showing_) load();
            });
    });
}

void FullScreenAd::show() {
    AdsSdk& sdk = AdsSdk::current();
    if (!loaded_ || showing_) {
        sdk.post(0.0f, [this] { openFailedEvent.raise(AdError::of(AdError::displayFailed)); });
        return;
    }
    sdk.opened(*this);
}

void FullScreenAd::close() {
    if (!showing_) return;
    AdsSdk::current().finished(*this);
}

} // namespace packages::ads
