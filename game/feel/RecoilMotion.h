#pragma once

#include <memory>

#include "game/feel/Motion.h"
#include "game/shooter/MotionType.h"

namespace game {

class ACurves;
class CharacterBehaviour;
class InventoryBehaviour;

// Recoil: the weapon's recoil curves (the weapon's for the arms' pivot, the camera's otherwise,
// aiming or standing) at the number of shots of the current burst; back to their values at 0
// once the burst ends.
class RecoilMotion : public Motion {
public:
    engine::Ref<InventoryBehaviour> inventoryBehaviour;
    engine::Ref<CharacterBehaviour> characterBehaviour;
    MotionType motionType = MotionType::Camera;

    Spring recoilSpringLocation;
    Spring recoilSpringRotation;
    std::shared_ptr<const ACurves> recoilCurves;

    void Tick() override;
    engine::Vector3 GetLocation() override;
    engine::Vector3 GetEulerAngles() override;

    static void describe(engine::TypeBuilder<RecoilMotion>& t);
};

} // namespace game
