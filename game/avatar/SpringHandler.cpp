/*
 * Drives a two-position scale change from a repeating timer instead of a per-frame update. The
 * boolean status remembers which position comes next.
 */
#include "game/avatar/SpringHandler.h"

#include "engine/log/Console.h"
#include "engine/scene/Transform.h"

namespace game {

void SpringHandler::describe(engine::TypeBuilder<SpringHandler>& t) {
    t.field("maxScale", &SpringHandler::maxScale)
        .field("minScale", &SpringHandler::minScale)
        .field("gapTime", &SpringHandler::gapTime)
        .state("movingDirection", &SpringHandler::movingDirection)
        .state("status", &SpringHandler::status)
        .method("flip", &SpringHandler::flip);
}

// The call is scheduled by name, so the string must match the method name given in describe.
void SpringHandler::start() { invokeRepeating("flip", firstFlipDelay, gapTime); }

void SpringHandler::flip() {
    engine::Console::log("in check");
    const bool before = status;
    status = !status;
    // The choice uses the value from before the toggle: starting from false, the first flip
    // applies minScale and the second maxScale.
    movingDirection.z = before ? maxScale : minScale;
    transform().setLocalScale(movingDirection);
}

} // namespace game
