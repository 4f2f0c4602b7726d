#pragma once

namespace engine {
class TypeRegistry;
}

namespace game {

// Registers the level's scripted sound catalogue.
void registerScriptedSoundTypes(engine::TypeRegistry& registry);

} // namespace game
