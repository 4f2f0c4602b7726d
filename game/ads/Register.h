#pragma once

namespace engine {
class TypeRegistry;
}

namespace game {

// Registers the ad controller, the preset and pacing handler and the ad facade, and plugs the
// pacing handler in as the app's AdPacing.
void registerAdsTypes(engine::TypeRegistry& registry);

} // namespace game
