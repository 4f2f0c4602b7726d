/*
 * Enters the diagnostics types in the type registry and leaves a callback that clears their static
 * instances between worlds.
 */
#include "game/diagnostics/Register.h"

#include "engine/core/ResetRegistry.h"
#include "engine/data/TypeRegistry.h"
#include "game/diagnostics/ConsoleLogHandler.h"
#include "game/diagnostics/GameExtrasHandler.h"
#include "game/diagnostics/InternetCheck.h"
#include "game/diagnostics/LimitFramerate.h"
#include "game/diagnostics/PerformanceHandler.h"
#include "game/diagnostics/ScreenResolutionHandler.h"
#include "game/diagnostics/ScreenShotScript.h"
#include "game/diagnostics/WifiSignalAnimation.h"

namespace game {

void registerDiagnosticsTypes(engine::TypeRegistry& registry) {
    registry.add<ConsoleLogHandler>();
    registry.add<InternetCheck>();
    registry.add<WifiSignalAnimation>();
    registry.add<ScreenResolutionHandler>();
    registry.add<LimitFramerate>();
    // This one is a plain struct, the element type of PerformanceHandler's sector list, not a
    // behaviour.
    registry.add<EnvironmentSectors>();
    registry.add<PerformanceHandler>();
    registry.add<ScreenShotScript>();
    registry.add<GameExtrasHandler>();

    // A new world starts as a new process would.
    engine::ResetRegistry::add([] {
        // InternetCheck::awake compares itself with Instance, so a reference left from an earlier
        // world could make the new world's object destroy itself.
        InternetCheck::Instance.reset();
        PerformanceHandler::Instance.reset();
        GameExtrasHandler::Instance.reset();
    });
}

} // namespace game
