#pragma once

#include <cstdint>
#include <string_view>

namespace engine {

// The identifier of an animation name (parameter, state, layer): FNV-1a over the bytes, 32 bits,
// read as a signed int. Stable across runs and builds, so identifiers can be kept in tables.
constexpr int animationNameHash(std::string_view name) {
    std::uint32_t h = 2166136261u;
    for (char c : name) {
        h ^= static_cast<std::uint8_t>(c);
        h *= 16777619u;
    }
    return static_cast<int>(h);
}

} // namespace engine
