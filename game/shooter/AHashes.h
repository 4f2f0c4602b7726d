#pragma once

#include <string_view>

namespace game {

// The animation parameters that the character's code and the arms' (and weapons') controllers share,
// each as the identifier the engine's name hashing gives its name. The table is built once, the first
// time it is asked for; every writer and reader of these parameters goes through it:
//
//   animator.setBool(AHashes::Get().Aim, true);
//
// A controller must define the parameters it is driven with under exactly these names.
class AHashes {
public:
    static const AHashes& Get();

    // The identifier of any animation name (parameter, state, layer), as the animation controllers
    // hash it.
    static int Hash(std::string_view name);

    const int Leaning = Hash("Leaning");
    const int Aim = Hash("Aim");
    const int Crouching = Hash("Crouching");
    const int LeaningInput = Hash("Leaning Input");
    const int Stop = Hash("Stop");
    const int Reloading = Hash("Reloading");
    const int Inspecting = Hash("Inspecting");
    const int Meleeing = Hash("Meleeing");
    const int Grenading = Hash("Grenading");
    const int Bolt = Hash("Bolt Action");
    const int Holstering = Hash("Holstering");
    const int Holstered = Hash("Holstered");
    const int Running = Hash("Running");
    const int Lowered = Hash("Lowered");
    const int AlphaActionOffset = Hash("Alpha Action Offset");
    const int AlphaIKHandLeft = Hash("Alpha IK Hand Left");
    const int AlphaIKHandRight = Hash("Alpha IK Hand Right");
    const int AimingAlpha = Hash("Aiming");
    const int Movement = Hash("Movement");
    const int LeaningForward = Hash("Leaning Forward");
    const int AimingSpeedMultiplier = Hash("Aiming Speed Multiplier");
    const int Turning = Hash("Turning");
    const int Horizontal = Hash("Horizontal");
    const int Vertical = Hash("Vertical");
    const int PlayRateLocomotionForward = Hash("Play Rate Locomotion Forward");
    const int PlayRateLocomotionSideways = Hash("Play Rate Locomotion Sideways");
    const int PlayRateLocomotionBackwards = Hash("Play Rate Locomotion Backwards");

private:
    AHashes() = default;
};

} // namespace game
