#pragma once

#include <memory>

#include "game/shooter/ItemAnimationDataBehaviour.h"

namespace engine {
template <class T>
class TypeBuilder;
} // namespace engine

namespace game {

// A weapon's feel data for the motions: offsets, lowering, leaning and the two recoils.
class ItemAnimationData : public ItemAnimationDataBehaviour {
public:
    std::shared_ptr<const ItemOffsets> itemOffsets;
    std::shared_ptr<const LowerData> lowerData;
    std::shared_ptr<const LeaningData> leaningData;
    std::shared_ptr<const RecoilData> cameraRecoilData;
    std::shared_ptr<const RecoilData> weaponRecoilData;

    static void describe(engine::TypeBuilder<ItemAnimationData>& t);

    std::shared_ptr<const RecoilData> GetCameraRecoilData() const override { return cameraRecoilData; }
    std::shared_ptr<const RecoilData> GetWeaponRecoilData() const override { return weaponRecoilData; }
    // The weapon's recoil for the item motion, the camera's for every other.
    std::shared_ptr<const RecoilData> GetRecoilData(MotionType motionType) const override;
    std::shared_ptr<const LowerData> GetLowerData() const override { return lowerData; }
    std::shared_ptr<const LeaningData> GetLeaningData() const override { return leaningData; }
    std::shared_ptr<const ItemOffsets> GetItemOffsets() const override { return itemOffsets; }
};

} // namespace game
