#pragma once

// The facade's own table of the 32 physics layers and their names. Every body sits on one layer;
// queries take a mask with one bit per layer (bit n is layer n). The running game names its
// layers through engine::Layers (read from the project settings), the one source of truth the
// components and scene files use; this table only serves code that works on the facade alone.

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace engine::physics {

class PhysicsLayers {
public:
    static constexpr int kCount = 32;
    static constexpr std::uint32_t kAllLayers = 0xFFFFFFFFu;
    static constexpr int kDefault = 0;
    static constexpr int kIgnoreRaycast = 2;
    // What a ray cast sees when no mask is given: every layer but "Ignore Raycast".
    static constexpr std::uint32_t kDefaultRaycastLayers = ~(1u << kIgnoreRaycast);

    // Starts with the built-in names: 0 "Default", 1 "TransparentFX", 2 "Ignore Raycast",
    // 4 "Water", 5 "UI"; the other layers are unnamed.
    PhysicsLayers();

    // Names a layer (an empty name leaves it unnamed). Throws std::out_of_range for a layer
    // outside 0..31.
    void setName(int layer, std::string name);
    // The layer's name, empty when unnamed. Throws std::out_of_range for a layer outside 0..31.
    const std::string& name(int layer) const;
    // The layer with this exact name, or -1.
    int layerFromName(std::string_view name) const;
    // The mask of the named layers; names that are no layer's add nothing.
    std::uint32_t mask(std::initializer_list<std::string_view> names) const;

    static std::uint32_t maskOf(int layer) {
        return layer >= 0 && layer < kCount ? (1u << layer) : 0u;
    }
    static bool contains(std::uint32_t mask, int layer) { return (mask & maskOf(layer)) != 0; }

    // Back to the built-in names only.
    void reset();

private:
    std::array<std::string, kCount> names_;
};

} // namespace engine::physics
