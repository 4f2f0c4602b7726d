#include "game/analytics/Register.h"

#include "engine/core/ResetRegistry.h"
#include "engine/data/TypeRegistry.h"
#include "game/analytics/FlurryEventsHandler.h"

namespace game {

void registerAnalyticsTypes(engine::TypeRegistry& registry) {
    registry.add<FlurryEventsHandler>();
    AnalyticsPoster::setLookup([] { return static_cast<AnalyticsPoster*>(FlurryEventsHandler::Instance.get()); });
    // A new world starts as a new process would.
    engine::ResetRegistry::add([] { FlurryEventsHandler::Instance.reset(); });
}

} // namespace game
