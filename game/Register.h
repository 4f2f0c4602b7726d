#pragma once

namespace engine {
class TypeRegistry;
class World;
} // namespace engine

namespace game {

// Registers every game component and record with the type registry.
void registerGameTypes(engine::TypeRegistry& registry);

// Runs once when a world starts, before the start-up scene loads (the game's start-up routine).
void onWorldStarted(engine::World& world);

} // namespace game
