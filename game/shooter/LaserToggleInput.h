#pragma once

#include "engine/core/Ref.h"
#include "engine/data/Describe.h"
#include "engine/input/CallbackContext.h"

namespace engine {
class Animator;
} // namespace engine

namespace game {

class InventoryBehaviour;
class LaserBehaviour;

// The laser input: toggles the equipped weapon's laser, and hides it while aiming or running
// when the laser asks for that (bringing it back when that ends).
class LaserToggleInput : public engine::Behaviour {
public:
    engine::Ref<engine::Animator> animator;
    engine::Ref<InventoryBehaviour> inventoryBehaviour;
    engine::Ref<LaserBehaviour> laserBehaviour; // the equipped weapon's, refreshed every frame
    bool wasAiming = false;
    bool wasRunning = false;

    // Every frame.
    void update() override;
    // Input action callback: performed toggles the laser.
    void Input(const engine::CallbackContext& context);
    void Toggle();

    static void describe(engine::TypeBuilder<LaserToggleInput>& t);
};

} // namespace game
