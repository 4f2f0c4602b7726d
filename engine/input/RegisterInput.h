#pragma once

namespace engine {

class TypeRegistry;

// Registers the input module's described types (CallbackContext, InputRoute, InputRouter) and
// the loader of input-action assets (assets/input/*.yaml).
void registerInputTypes(TypeRegistry& registry);

} // namespace engine
