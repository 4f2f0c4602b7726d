/*
 * Makes the grip's sprite known to the engine by name.
 */
#include "game/weapons/Grip.h"

#include "engine/data/Reflection.h"

namespace game {

void Grip::describe(engine::TypeBuilder<Grip>& t) { t.field("sprite", &Grip::sprite); }

} // namespace game
