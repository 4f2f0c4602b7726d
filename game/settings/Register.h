#pragma once

namespace engine {
class TypeRegistry;
}

namespace game {

// The player's settings: the settings and controls screens, the rig's look settings and the pause
// on focus loss.
void registerSettingsTypes(engine::TypeRegistry& registry);

} // namespace game
