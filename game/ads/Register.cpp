#include "game/ads/Register.h"

#include "engine/core/ResetRegistry.h"
#include "engine/data/TypeRegistry.h"
#include "game/ads/AdsHandler.h"
#include "game/ads/PexaAdsController.h"
#include "game/ads/PexaAdsHandler.h"

namespace game {

void registerAdsTypes(engine::TypeRegistry& registry) {
    registry.add<MultiBannerDetails>();
    registry.add<MultiNativeDetails>();
    registry.add<PexaAdsController>();
    registry.add<AdsPresetsHandler>();
    registry.add<PexaAdsHandler>();
    registry.add<AdsHandler>();
    AdPacing::setLookup([]() -> AdPacing* { return PexaAdsHandler::Instance.get(); });

    // A new world starts as a new process would: no instances, the SDK not initialised.
    engine::ResetRegistry::add([] {
        PexaAdsController::Instance.reset();
        PexaAdsController::isInitialized = false;
        PexaAdsHandler::Instance.reset();
        AdsHandler::Instance.reset();
    });
}

} // namespace game
