#pragma once

#include "game/feel/FeelState.h"
#include "game/feel/Motion.h"
#include "game/shooter/MotionType.h"

namespace engine {
class Animator;
} // namespace engine

namespace game {

class CharacterBehaviour;
class FeelManager;
class InventoryBehaviour;

// Sway: the pivot lags and leans with the look and movement input, through the stance's sway
// curves, scaled by the scope's sway multiplier.
class SwayMotion : public Motion {
public:
    engine::Ref<FeelManager> feelManager;
    engine::Ref<engine::Animator> characterAnimator;
    engine::Ref<InventoryBehaviour> inventoryBehaviour;
    engine::Ref<CharacterBehaviour> characterBehaviour;
    MotionType motionType = MotionType::Camera;

    Spring springLocation;
    Spring springRotation;
    FeelState feelState;

    void Tick() override;
    engine::Vector3 GetLocation() override;
    engine::Vector3 GetEulerAngles() override;

    static void describe(engine::TypeBuilder<SwayMotion>& t);
};

} // namespace game
