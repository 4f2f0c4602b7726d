#include "game/Register.h"

namespace game {

void registerGameTypes(engine::TypeRegistry&) {}

} // namespace game
