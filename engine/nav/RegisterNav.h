#pragma once

namespace engine {

class TypeRegistry;

// Registers the navigation module's described types: the surface and the agent.
void registerNavTypes(TypeRegistry& registry);

} // namespace engine
