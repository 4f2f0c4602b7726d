#pragma once

#include "engine/data/DataAsset.h"
#include "game/feel/FeelState.h"
#include "game/shooter/AHashes.h"

namespace engine {
template <class T>
class TypeBuilder;
} // namespace engine

namespace game {

// One feel state per stance, for either the camera or the item pivot. Data asset.
class Feel : public engine::DataAsset {
public:
    FeelState standing;
    FeelState crouching;
    FeelState aiming;
    FeelState running;

    const FeelState& Standing() const { return standing; }
    const FeelState& Crouching() const { return crouching; }
    const FeelState& Aiming() const { return aiming; }
    const FeelState& Running() const { return running; }

    // The stance rule on the arms' controller bools, tested in this order, the first true one deciding:
    // "Running" -> running, else "Aim" -> aiming, else "Crouching" -> crouching, else standing.
    // So running beats aiming and aiming beats crouching (a crouched, aiming character is aiming);
    // the order differs from the order of the fields. The controller is read through the parameter
    // table's identifiers (getBool(int)).
    template <class CharacterAnimator>
    const FeelState& GetState(const CharacterAnimator& characterAnimator) const {
        const AHashes& hashes = AHashes::Get();
        if (characterAnimator.getBool(hashes.Running)) return running;
        if (characterAnimator.getBool(hashes.Aim)) return aiming;
        if (characterAnimator.getBool(hashes.Crouching)) return crouching;
        return standing;
    }

    static void describe(engine::TypeBuilder<Feel>& t);
};

} // namespace game
