#pragma once

#include <memory>

#include "game/feel/Motion.h"
#include "game/shooter/MotionType.h"

namespace engine {
class Animator;
} // namespace engine

namespace game {

class ACurves;
class CharacterBehaviour;
class InventoryBehaviour;

// Leaning: the weapon's lean curves (for this pivot, aiming or not) at the lean input the arms'
// controller holds ("Leaning Input", -1 left .. 1 right).
class LeaningMotion : public Motion {
public:
    engine::Ref<InventoryBehaviour> inventoryBehaviour;
    engine::Ref<CharacterBehaviour> characterBehaviour;
    engine::Ref<engine::Animator> characterAnimator;
    MotionType motionType = MotionType::Camera;

    Spring springLocation;
    Spring springRotation;
    std::shared_ptr<const ACurves> leaningCurves;

    void Tick() override;
    engine::Vector3 GetLocation() override;
    engine::Vector3 GetEulerAngles() override;

    static void describe(engine::TypeBuilder<LeaningMotion>& t);
};

} // namespace game
