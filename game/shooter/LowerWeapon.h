#pragma once

#include "engine/core/Ref.h"
#include "engine/data/Describe.h"
#include "engine/input/CallbackContext.h"

namespace engine {
class Animator;
} // namespace engine

namespace game {

class CharacterBehaviour;
class InventoryBehaviour;
class WallAvoidance;

// Lowers the weapon when the player asks for it or a wall is right in front, unless the
// character is busy aiming, running, inspecting or holstered, firing (with `stopWhileFiring`),
// or the weapon has no lowered pose.
class LowerWeapon : public engine::Behaviour {
public:
    engine::Ref<engine::Animator> characterAnimator;
    engine::Ref<WallAvoidance> wallAvoidance;
    engine::Ref<InventoryBehaviour> inventoryBehaviour;
    engine::Ref<CharacterBehaviour> characterBehaviour;
    bool stopWhileFiring = true;
    bool lowered = false;
    bool loweredPressed = false;

    bool IsLowered() const { return lowered; }

    // Every frame.
    void update() override;
    // Input action callback: performed toggles the asked-for lowering.
    void Lower(const engine::CallbackContext& context);

    static void describe(engine::TypeBuilder<LowerWeapon>& t);
};

} // namespace game
