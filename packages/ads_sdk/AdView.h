#pragma once

#include "packages/ads_sdk/AdError.h"
#include "packages/ads_sdk/AdEvent.h"
#include "packages/ads_sdk/AdFormat.h"

#include "engine/math/Vector2.h"

namespace packages::ads {

class AdsSdk;

// A banner or native ad view, placed on the screen by anchor flags. Shown before its ad has
// loaded, it appears once the ad is there. Destroyed, it does nothing any more.
class AdView {
public:
    AdView(AdFormat kind, BannerSize size, int positionFlags, engine::Vector2 offset, engine::Vector2 nativeSize)
        : kind_(kind), size_(size), position_(positionFlags), offset_(offset), nativeSize_(nativeSize) {}

    void load();
    void show() { if (!destroyed_) shown_ = true; }
    void hide() { shown_ = false; }
    void destroy() { destroyed_ = true; shown_ = false; }

    AdFormat kind() const { return kind_; }
    BannerSize size() const { return size_; }
    int positionFlags() const { return position_; }
    engine::Vector2 offset() const { return offset_; }
    engine::Vector2 nativeSize() const { return nativeSize_; } // pixels, natives only
    bool isShown() const { return shown_; }
    bool isLoaded() const { return loaded_; }
    bool isDestroyed() const { return destroyed_; }
    // On the screen now: shown, loaded and not destroyed.
    bool isVisible() const { return shown_ && loaded_ && !destroyed_; }

    AdEvent<> loadedEvent;
    AdEvent<AdError> loadFailedEvent;
    AdEvent<> openedEvent; // a tap on a banner opens its landing page (not simulated)
    AdEvent<AdError> openFailedEvent;
    AdEvent<> closedEvent;

private:
    friend class AdsSdk;
    AdFormat kind_;
    BannerSize size_;
    int position_;
    engine::Vector2 offset_;
    engine::Vector2 nativeSize_;
    bool shown_ = false;
    bool loaded_ = false;
    bool loading_ = false;
    bool destroyed_ = false;
};

} // namespace packages::ads
