#pragma once

#include <array>
#include <string>
#include <string_view>

namespace engine {

// The project's 32 named layers (assets/project/layers.yaml); unnamed layers have empty names.
class Layers {
public:
    static int nameToLayer(std::string_view name); // -1 when no layer has that name
    static const std::string& layerToName(int layer);
    static void setName(int layer, std::string name);
    static void resetToDefaults();

private:
    static std::array<std::string, 32>& names();
};

} // namespace engine
