/*
 * Moves the train by speed times frame time: at speed 10, a 0.1 s frame covers 1 unit.
 */
#include "game/avatar/TrainMove.h"

#include "engine/scene/Transform.h"
#include "engine/time/Time.h"

namespace game {

void TrainMove::update() { transform().translate({0.0f, 0.0f, -speed * engine::Time::deltaTime()}); }

} // namespace game
