/*
 * Exposes the horizontal and vertical responses to the reflection layer by name.
 */
#include "game/feel/SwayType.h"

#include "engine/data/Reflection.h"

namespace game {

void SwayType::describe(engine::TypeBuilder<SwayType>& t) {
    t.field("horizontal", &SwayType::horizontal)
        .field("vertical", &SwayType::vertical);
}

} // namespace game
