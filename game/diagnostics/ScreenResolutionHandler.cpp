/*
 * Reads the screen's aspect once per call and gives every canvas scaler it finds a new match
 * value, so a scaler created later keeps its own until the next call.
 */
#include "game/diagnostics/ScreenResolutionHandler.h"

#include "engine/platform/Platform.h"
#include "engine/scene/World.h"
#include "engine/ui/CanvasScaler.h"

namespace game {

float ScreenResolutionHandler::matchFor(float aspect, float authored) {
    // Both limits are exclusive: 2.0 exactly gets 0.8, 1920x1080 (1.78) gets 0.8 too, and
    // 1920x1200 (1.6) keeps the authored value.
    if (aspect > 2.0f) return 1.0f;
    if (aspect > 1.7f) return 0.8f;
    return authored;
}

void ScreenResolutionHandler::setMultiResolutionScreens() {
    const engine::Platform& platform = engine::Platform::current();
    const float aspect = static_cast<float>(platform.screenWidth()) / static_cast<float>(platform.screenHeight());
    for (engine::CanvasScaler* scaler : engine::World::current().findObjectsOfType<engine::CanvasScaler>(true))
        scaler->setMatchWidthOrHeight(matchFor(aspect, scaler->matchWidthOrHeight()));
}

} // namespace game
