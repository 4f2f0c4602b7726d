#include "engine/data/Layers.h"

namespace engine {

std::array<std::string, 32>& Layers::names() {
    static std::array<std::string, 32> n = [] {
        std::array<std::string, 32> d{};
        d[0] = "Default";
        d[1] = "TransparentFX";
        d[2] = "Ignore Raycast";
        d[4] = "Water";
        d[5] = "UI";
        return d;
    }();
    return n;
}

int Layers::nameToLayer(std::string_view name) {
    const auto& n = names();
    for (int i = 0; i < 32; ++i)
        if (!n[static_cast<std::size_t>(i)].empty() && n[static_cast<std::size_t>(i)] == name) return i;
    return -1;
}

const std::string& Layers::layerToName(int layer) {
    static const std::string none;
    return layer >= 0 && layer < 32 ? names()[static_cast<std::size_t>(layer)] : none;
}

void Layers::setName(int layer, std::string name) {
    if (layer >= 0 && layer < 32) names()[static_cast<std::size_t>(layer)] = std::move(name);
}

void Layers::resetToDefaults() {
    auto& n = names();
    n = {};
    n[0] = "Default";
    n[1] = "TransparentFX";
    n[2] = "Ignore Raycast";
    n[4] = "Water";
    n[5] = "UI";
}

} // namespace engine
