#include "game/shooter/AHashes.h"

#include <cstdint>

namespace game {

const AHashes& AHashes::Get() {
    static const AHashes table;
    return table;
}

int AHashes::Hash(std::string_view name) {
    // FNV-1a over the bytes, 32 bits, read as a signed int: the controllers' own name hashing.
    std::uint32_t h = 2166136261u;
    for (char c : name) {
        h ^= static_cast<std::uint8_t>(c);
        h *= 16777619u;
    }
    return static_cast<int>(h);
}

} // namespace game
