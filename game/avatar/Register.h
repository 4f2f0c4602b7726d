#pragma once

namespace engine {
class TypeRegistry;
}

namespace game {

// The followers and world props.
void registerAvatarTypes(engine::TypeRegistry& registry);

} // namespace game
