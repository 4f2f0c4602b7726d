#pragma once

namespace engine {
class TypeRegistry;
}

namespace game {

// The device status and diagnostics components.
void registerDiagnosticsTypes(engine::TypeRegistry& registry);

} // namespace game
