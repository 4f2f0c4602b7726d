#pragma once

// Layer masks as the physics world reads them: every body sits on one of 32 layers, and queries
// take a mask with one bit per layer (bit n is layer n). The layers' names live in engine::Layers.

#include <cstdint>

namespace engine::physics {

struct PhysicsLayers {
    static constexpr int kCount = 32;
    static constexpr std::uint32_t kAllLayers = 0xFFFFFFFFu;
    static constexpr int kDefault = 0;
    static constexpr int kIgnoreRaycast = 2;
    // What a ray cast sees when no mask is given: every layer but "Ignore Raycast".
    static constexpr std::uint32_t kDefaultRaycastLayers = ~(1u << kIgnoreRaycast);

    static constexpr std::uint32_t maskOf(int layer) { return layer >= 0 && layer < kCount ? (1u << layer) : 0u; }
    static constexpr bool contains(std::uint32_t mask, int layer) { return (mask & maskOf(layer)) != 0; }
};

} // namespace engine::physics
