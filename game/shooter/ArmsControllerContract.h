#pragma once

#include <string>
#include <vector>

namespace engine {
class AnimatorController;
} // namespace engine

namespace game {

// What the character expects of an arms' controller, checked on the authored asset.
//
// The character starts every action by playing a named state (or, for holstering and the bolt, by
// setting the bool that the controller's transitions test) and clears the action's flag only when
// the animation sends the action's end event. One missing end event locks the rig in that action,
// so an arms' controller must prove, for each action state it has, that every way of playing it
// out passes the end event: the state sends it before any transition can leave, or every
// transition that can leave earlier leads to states that do. Reload clips must also fill the
// magazine (OnAmmunitionFill) and the grenade throw release the grenade (OnGrenade).
//
// A controller is an arms' controller when it has one of the five layers the character addresses
// ("Layer Holster", "Layer Actions", "Layer Overlay", "Layer Actions Arm Left", "Layer Actions Arm
// Right"); it must then have all five. Other controllers (a weapon's own) are not checked.
class ArmsControllerContract {
public:
    // The problems, each a sentence naming the layer and state; empty when the controller holds.
    static std::vector<std::string> Check(const engine::AnimatorController& controller);

    static const std::vector<std::string>& LayerNames();
};

} // namespace game
