#pragma once

#include <memory>

#include "engine/scene/Behaviour.h"
#include "game/shooter/MotionType.h"

namespace game {

class ItemOffsets;
class LeaningData;
class LowerData;
class RecoilData;

// A weapon's feel data, as the motions read it. Any of it may be missing.
class ItemAnimationDataBehaviour : public engine::Behaviour {
public:
    virtual std::shared_ptr<const RecoilData> GetCameraRecoilData() const = 0;
    virtual std::shared_ptr<const RecoilData> GetWeaponRecoilData() const = 0;
    virtual std::shared_ptr<const RecoilData> GetRecoilData(MotionType motionType) const = 0;
    virtual std::shared_ptr<const LowerData> GetLowerData() const = 0;
    virtual std::shared_ptr<const LeaningData> GetLeaningData() const = 0;
    virtual std::shared_ptr<const ItemOffsets> GetItemOffsets() const = 0;
};

} // namespace game
