#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

// The project's 32 named layers (assets/project/settings.yaml); unnamed layers have empty names.
// Starts with the built-in names: 0 "Default", 1 "TransparentFX", 2 "Ignore Raycast", 4 "Water",
// 5 "UI".
class Layers {
public:
    static constexpr int count = 32;

    static int nameToLayer(std::string_view name); // -1 when no layer has that name (names compare exactly)
    static const std::string& layerToName(int layer); // empty for unnamed layers and outside 0..31
    // Throws std::out_of_range for a layer outside 0..31.
    static void setName(int layer, std::string name);
    // The mask of the named layers; names that are no layer's add nothing.
    static std::uint32_t mask(std::initializer_list<std::string_view> names);
    static void resetToDefaults();

private:
    static std::array<std::string, count>& names();
};

} // namespace engine
