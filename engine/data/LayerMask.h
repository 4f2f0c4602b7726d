#pragma once

#include <cstdint>

namespace engine {

// A set of the 32 layers, authored as a list of layer names (or a number).
struct LayerMask {
    std::uint32_t value = 0;
    constexpr bool contains(int layer) const { return layer >= 0 && layer < 32 && (value >> layer) & 1u; }
    static constexpr LayerMask everything() { return {0xffffffffu}; }
    constexpr bool operator==(const LayerMask&) const = default;
};

} // namespace engine
