#include "game/Register.h"

#include "game/narrative/Register.h"

namespace game {

void registerGameTypes(engine::TypeRegistry& registry) {
    registerNarrativeTypes(registry);
}

void onWorldStarted(engine::World&) {}

} // namespace game
