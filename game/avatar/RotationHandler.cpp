/*
 * Turns an object in proportion to frame time, so the rate does not depend on the frame rate.
 */
#include "game/avatar/RotationHandler.h"

#include "engine/scene/Transform.h"
#include "engine/time/Time.h"

namespace game {

void RotationHandler::update() {
    // With the default axis and speed, a 0.5 s frame turns 4 degrees about y.
    if (isToRotate) transform().rotate(rotationAxis * (speed * engine::Time::deltaTime()));
}

} // namespace game
