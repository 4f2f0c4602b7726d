#pragma once

#include "game/feel/FeelState.h"

namespace game {

// One feel state per stance, for either the camera or the item pivot. Data asset.
struct Feel {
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
    // the order differs from the order of the fields.
    template <class CharacterAnimator>
    const FeelState& GetState(const CharacterAnimator& characterAnimator) const {
        if (characterAnimator.getBool("Running")) return running;
        if (characterAnimator.getBool("Aim")) return aiming;
        if (characterAnimator.getBool("Crouching")) return crouching;
        return standing;
    }
};

} // namespace game
