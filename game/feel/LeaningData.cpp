#include "game/feel/LeaningData.h"

namespace game {

const std::shared_ptr<const ACurves>& LeaningData::GetCurves(MotionType motionType, bool aiming) const {
    switch (motionType) {
    case MotionType::Camera: return aiming ? cameraAiming : cameraStanding;
    case MotionType::Item: return aiming ? itemAiming : itemStanding;
    }
    return itemStanding;
}

} // namespace game
