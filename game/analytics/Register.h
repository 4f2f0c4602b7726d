#pragma once

namespace engine {
class TypeRegistry;
}

namespace game {

// The analytics poster.
void registerAnalyticsTypes(engine::TypeRegistry& registry);

} // namespace game
