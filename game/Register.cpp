#include "game/Register.h"

#include "game/feel/Register.h"
#include "game/shooter/Register.h"

namespace game {

void registerGameTypes(engine::TypeRegistry& registry) {
    registerShooterTypes(registry);
    registerFeelTypes(registry);
}

void onWorldStarted(engine::World&) {}

} // namespace game
