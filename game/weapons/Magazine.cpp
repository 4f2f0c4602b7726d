/*
 * Exposes a magazine's capacity and sprite to reflection; the getters are inline.
 */
#include "game/weapons/Magazine.h"

#include "engine/data/Reflection.h"

namespace game {

void Magazine::describe(engine::TypeBuilder<Magazine>& t) {
    t.field("ammunitionTotal", &Magazine::ammunitionTotal).field("sprite", &Magazine::sprite);
}

} // namespace game
