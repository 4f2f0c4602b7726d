#pragma once

namespace engine {

class TypeRegistry;

// Registers the animation components (Animator, Animation) and the loaders of controller and clip
// assets (assets/controllers/*.yaml, assets/clips/*.yaml).
void registerAnimTypes(TypeRegistry& registry);

} // namespace engine
