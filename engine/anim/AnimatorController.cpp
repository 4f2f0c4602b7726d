/*
 * Looks up layers and states by name hash with a linear scan, and builds in finish() the table for
 * parameter lookups and the state and callback totals.
 */
#include "engine/anim/AnimatorController.h"

#include "engine/anim/NameHash.h"

#include <algorithm>

namespace engine {

int AnimatorController::parameterIndex(std::string_view name) const { return parameterIndex(animationNameHash(name)); }

int AnimatorController::layerIndex(std::string_view name) const {
    const int h = animationNameHash(name);
    for (std::size_t i = 0; i < layers_.size(); ++i)
        if (layers_[i].hash == h) return static_cast<int>(i);
    return -1;
}

// Either hash of a state matches, so "Idle" and "Base.Idle" give the same index; a layer out of
// range gives -1.
int AnimatorController::stateIndex(int layer, int stateHash) const {
    if (layer < 0 || layer >= static_cast<int>(layers_.size())) return -1;
    const auto& states = layers_[static_cast<std::size_t>(layer)].states;
    for (std::size_t i = 0; i < states.size(); ++i)
        if (states[i].nameHash == stateHash || states[i].fullPathHash == stateHash) return static_cast<int>(i);
    return -1;
}

void AnimatorController::finish() {
    // Doubling from 8 keeps the size a power of two, as the mask needs, and the table at most half
    // full: 4 parameters take 8 slots, 5 take 16. The empty slots end the probing in
    // parameterIndex.
    std::size_t capacity = 8;
    while (capacity < parameters_.size() * 2) capacity *= 2;
    parameterSlots_.assign(capacity, {0, 0});
    parameterMask_ = static_cast<unsigned>(capacity - 1);
    for (std::size_t i = 0; i < parameters_.size(); ++i) {
        unsigned s = slotOf(parameters_[i].hash, parameterMask_);
        while (parameterSlots_[s].second != 0) s = (s + 1) & parameterMask_;
        parameterSlots_[s] = {parameters_[i].hash, static_cast<int>(i) + 1};
    }
    stateBase_.clear();
    totalStates_ = 0;
    totalCallbacks_ = 0;
    for (const AnimatorLayer& layer : layers_) {
        // The total before this layer is added: layers of 3 and 2 states get bases 0 and 3.
        stateBase_.push_back(totalStates_);
        totalStates_ += static_cast<int>(layer.states.size());
        for (const AnimatorState& s : layer.states) totalCallbacks_ += static_cast<int>(s.callbacks.size());
    }
}

} // namespace engine
