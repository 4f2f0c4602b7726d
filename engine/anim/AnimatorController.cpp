#include "engine/anim/AnimatorController.h"

#include "engine/anim/NameHash.h"

#include <algorithm>

namespace engine {

int AnimatorController::parameterIndex(int hash) const {
    auto it = std::lower_bound(parameterByHash_.begin(), parameterByHash_.end(), hash,
                               [](const std::pair<int, int>& e, int h) { return e.first < h; });
    return it != parameterByHash_.end() && it->first == hash ? it->second : -1;
}

int AnimatorController::parameterIndex(std::string_view name) const { return parameterIndex(animationNameHash(name)); }

int AnimatorController::layerIndex(std::string_view name) const {
    const int h = animationNameHash(name);
    for (std::size_t i = 0; i < layers_.size(); ++i)
        if (layers_[i].hash == h) return static_cast<int>(i);
    return -1;
}

int AnimatorController::stateIndex(int layer, int stateHash) const {
    if (layer < 0 || layer >= static_cast<int>(layers_.size())) return -1;
    const auto& states = layers_[static_cast<std::size_t>(layer)].states;
    for (std::size_t i = 0; i < states.size(); ++i)
        if (states[i].nameHash == stateHash || states[i].fullPathHash == stateHash) return static_cast<int>(i);
    return -1;
}

void AnimatorController::finish() {
    parameterByHash_.clear();
    for (std::size_t i = 0; i < parameters_.size(); ++i)
        parameterByHash_.emplace_back(parameters_[i].hash, static_cast<int>(i));
    std::sort(parameterByHash_.begin(), parameterByHash_.end());
    stateBase_.clear();
    totalStates_ = 0;
    totalCallbacks_ = 0;
    for (const AnimatorLayer& layer : layers_) {
        stateBase_.push_back(totalStates_);
        totalStates_ += static_cast<int>(layer.states.size());
        for (const AnimatorState& s : layer.states) totalCallbacks_ += static_cast<int>(s.callbacks.size());
    }
}

} // namespace engine
