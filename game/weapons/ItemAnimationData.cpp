/*
 * Exposes a weapon's shared, read-only feel data to reflection and picks between its two recoil
 * sets by motion type.
 */
#include "game/weapons/ItemAnimationData.h"

#include "engine/data/Reflection.h"
#include "game/feel/ItemOffsets.h"
#include "game/feel/LeaningData.h"
#include "game/feel/LowerData.h"
#include "game/feel/RecoilData.h"

namespace game {

void ItemAnimationData::describe(engine::TypeBuilder<ItemAnimationData>& t) {
    t.field("itemOffsets", &ItemAnimationData::itemOffsets)
        .field("lowerData", &ItemAnimationData::lowerData)
        .field("leaningData", &ItemAnimationData::leaningData)
        .field("cameraRecoilData", &ItemAnimationData::cameraRecoilData)
        .field("weaponRecoilData", &ItemAnimationData::weaponRecoilData);
}

// Any value other than Item falls to the camera recoil, so a new motion type would get that too.
// The result is empty when the chosen data was not set.
std::shared_ptr<const RecoilData> ItemAnimationData::GetRecoilData(MotionType motionType) const {
    return motionType == MotionType::Item ? weaponRecoilData : cameraRecoilData;
}

} // namespace game
