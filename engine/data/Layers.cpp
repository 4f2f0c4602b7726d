/*
 * Keeps one process-wide table of layer names and answers lookups by name, by index and as bit
 * masks. Reading, renaming and resetting share the array behind names(), so a rename affects later
 * lookups at once.
 */
#include "engine/data/Layers.h"

#include <stdexcept>

namespace engine {

namespace {

std::array<std::string, Layers::count> defaults() {
    std::array<std::string, Layers::count> d{};
    d[0] = "Default";
    d[1] = "TransparentFX";
    d[2] = "Ignore Raycast";
    d[4] = "Water";
    d[5] = "UI";
    return d;
}

} // namespace

// Filled on the first call, so it is ready whenever another static initialiser asks for it.
std::array<std::string, Layers::count>& Layers::names() {
    static std::array<std::string, count> n = defaults();
    return n;
}

int Layers::nameToLayer(std::string_view name) {
    // Unnamed layers hold empty strings; without this test "" would match layer 3 in the defaults.
    if (name.empty()) return -1;
    const auto& n = names();
    for (int i = 0; i < count; ++i)
        if (n[static_cast<std::size_t>(i)] == name) return i;
    return -1;
}

const std::string& Layers::layerToName(int layer) {
    static const std::string none;
    return layer >= 0 && layer < count ? names()[static_cast<std::size_t>(layer)] : none;
}

void Layers::setName(int layer, std::string name) {
    if (layer < 0 || layer >= count)
        throw std::out_of_range("layer " + std::to_string(layer) + " is outside 0..31");
    names()[static_cast<std::size_t>(layer)] = std::move(name);
}

std::uint32_t Layers::mask(std::initializer_list<std::string_view> layerNames) {
    std::uint32_t m = 0;
    // {"Water", "UI"} sets bits 4 and 5 under the default names, giving 0x30.
    for (auto n : layerNames)
        if (const int layer = nameToLayer(n); layer >= 0) m |= 1u << layer;
    return m;
}

void Layers::resetToDefaults() { names() = defaults(); }

} // namespace engine
