/*
 * Keeps a name for each of the 32 layers and turns names into layer numbers and query masks.
 * Numbers out of range throw, while unknown names give -1.
 */
#include "engine/physics/PhysicsLayers.h"

#include <stdexcept>

namespace engine::physics {

namespace {

void checkLayer(const char* what, int layer) {
    if (layer < 0 || layer >= PhysicsLayers::kCount) {
        throw std::out_of_range(std::string("PhysicsLayers::") + what + ": layer " +
                                std::to_string(layer) + " is outside 0..31");
    }
}

} // namespace

PhysicsLayers::PhysicsLayers() { reset(); }

void PhysicsLayers::reset() {
    // Clearing first drops custom names too; slots not set below, such as 3, stay empty.
    for (auto& n : names_) n.clear();
    names_[0] = "Default";
    names_[1] = "TransparentFX";
    names_[2] = "Ignore Raycast";
    names_[4] = "Water";
    names_[5] = "UI";
}

void PhysicsLayers::setName(int layer, std::string name) {
    checkLayer("setName", layer);
    names_[static_cast<std::size_t>(layer)] = std::move(name);
}

const std::string& PhysicsLayers::name(int layer) const {
    checkLayer("name", layer);
    return names_[static_cast<std::size_t>(layer)];
}

int PhysicsLayers::layerFromName(std::string_view name) const {
    // Unnamed slots hold empty strings, so an empty name would otherwise match the first of them.
    if (name.empty()) return -1;
    for (int i = 0; i < kCount; ++i) {
        // Exact match; of duplicate names the lowest layer wins.
        if (names_[static_cast<std::size_t>(i)] == name) return i;
    }
    return -1;
}

std::uint32_t PhysicsLayers::mask(std::initializer_list<std::string_view> names) const {
    std::uint32_t m = 0;
    // An unknown name adds no bits, since maskOf(-1) is 0. With the default names, "Water" and
    // "UI" give 16 | 32 = 48.
    for (auto n : names) m |= maskOf(layerFromName(n));
    return m;
}

} // namespace engine::physics
