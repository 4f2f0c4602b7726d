/*
 * Applies either the cap or the remembered platform settings on every frame. Changes to limit or
 * framerate therefore take effect at the next update, and values set elsewhere are overwritten.
 */
#include "game/diagnostics/LimitFramerate.h"

#include "engine/platform/Platform.h"

namespace game {

void LimitFramerate::describe(engine::TypeBuilder<LimitFramerate>& t) {
    t.field("limit", &LimitFramerate::limit)
        .field("framerate", &LimitFramerate::framerate)
        .state("defaultVSync", &LimitFramerate::defaultVSync)
        .state("defaultTargetFramerate", &LimitFramerate::defaultTargetFramerate);
}

// The values must be read before the first update, which may replace them with the cap.
void LimitFramerate::awake() {
    const engine::Platform& platform = engine::Platform::current();
    defaultVSync = platform.vSyncCount();
    defaultTargetFramerate = platform.targetFrameRate();
}

void LimitFramerate::update() {
    engine::Platform& platform = engine::Platform::current();
    if (limit) {
        // With vertical sync off, the display's refresh no longer sets the pace.
        platform.setVSyncCount(0);
        platform.setTargetFrameRate(framerate);
    } else {
        platform.setVSyncCount(defaultVSync);
        platform.setTargetFrameRate(defaultTargetFramerate);
    }
}

} // namespace game
