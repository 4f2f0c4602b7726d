#pragma once

#include "engine/anim/AnimatorLayer.h"
#include "engine/anim/AnimatorParameter.h"
#include "engine/core/Object.h"

#include <string_view>
#include <utility>
#include <vector>

namespace engine {

// An animation controller asset (assets/controllers/*.yaml): parameters with their defaults and
// layers of states and transitions. Shared by every animator that uses it and never changed once
// read; each animator keeps its own parameter values, playback and state callbacks.
class AnimatorController : public Object {
public:
    const std::vector<AnimatorParameter>& parameters() const { return parameters_; }
    const std::vector<AnimatorLayer>& layers() const { return layers_; }

    // -1 when there is no such parameter / layer / state.
    int parameterIndex(int hash) const;
    int parameterIndex(std::string_view name) const;
    int layerIndex(std::string_view name) const;
    int stateIndex(int layer, int stateHash) const;
    // States of all layers counted together (layer by layer), for tables kept per state.
    int totalStateCount() const { return totalStates_; }
    int firstStateOf(int layer) const { return stateBase_[static_cast<std::size_t>(layer)]; }
    int totalCallbackCount() const { return totalCallbacks_; }

private:
    friend class AnimatorControllerReader;
    // Builds the lookup tables once everything has been read.
    void finish();

    std::vector<AnimatorParameter> parameters_;
    std::vector<AnimatorLayer> layers_;
    std::vector<std::pair<int, int>> parameterByHash_; // (hash, index), sorted by hash
    std::vector<int> stateBase_;
    int totalStates_ = 0;
    int totalCallbacks_ = 0;
};

} // namespace engine
