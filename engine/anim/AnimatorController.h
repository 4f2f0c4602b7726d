#pragma once

#include "engine/anim/AnimatorLayer.h"
#include "engine/anim/AnimatorParameter.h"
#include "engine/core/Object.h"

#include <string_view>
#include <cstdint>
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
    int parameterIndex(int hash) const {
        if (parameterSlots_.empty()) return -1;
        for (unsigned s = slotOf(hash, parameterMask_);; s = (s + 1) & parameterMask_) {
            const std::pair<int, int>& e = parameterSlots_[s];
            if (e.second == 0) return -1;
            if (e.first == hash) return e.second - 1;
        }
    }
    int parameterIndex(std::string_view name) const;
    int layerIndex(std::string_view name) const;
    int stateIndex(int layer, int stateHash) const;
    // States of all layers counted together (layer by layer), for tables kept per state.
    int totalStateCount() const { return totalStates_; }
    int firstStateOf(int layer) const { return stateBase_[static_cast<std::size_t>(layer)]; }
    int totalCallbackCount() const { return totalCallbacks_; }

private:
    friend class AnimatorControllerReader;
    // Spreads the bits of a name hash over the lookup table (Fibonacci hashing).
    static unsigned slotOf(int hash, unsigned mask) {
        return (static_cast<std::uint32_t>(hash) * 2654435769u >> 7) & mask;
    }
    // Builds the lookup tables once everything has been read.
    void finish();

    std::vector<AnimatorParameter> parameters_;
    std::vector<AnimatorLayer> layers_;
    // Parameter lookup by hash: open addressing, at most half full; slots hold index + 1 (0: empty).
    std::vector<std::pair<int, int>> parameterSlots_;
    unsigned parameterMask_ = 0;
    std::vector<int> stateBase_;
    int totalStates_ = 0;
    int totalCallbacks_ = 0;
};

} // namespace engine
