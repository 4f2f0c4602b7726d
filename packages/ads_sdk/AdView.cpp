#include "packages/ads_sdk/AdView.h"

#include "packages/ads_sdk/AdsSdk.h"

namespace packages::ads {

void AdView::load() {
    if (destroyed_ || loading_) return;
    loading_ = true;
    // The SDK keeps its views alive while a load is under way.
    AdsSdk& sdk = AdsSdk::current();
    std::shared_ptr<AdView> self;
    for (const auto& v : sdk.views()) if (v.get() == this) self = v;
    sdk.startLoad(kind_, [self](bool fills, AdError error) {
        if (!self) return;
        self->loading_ = false;
        if (self->destroyed_) return;
        if (fills) {
            self->loaded_ = true;
            self->loadedEvent.raise();
        } else {
            self->loadFailedEvent.raise(error);
        }
    });
}

} // namespace packages::ads
