/*
 * Registers the four lean curve slots as named fields and picks one of them by pivot and stance.
 */
#include "game/feel/LeaningData.h"

#include "engine/data/Reflection.h"

namespace game {

void LeaningData::describe(engine::TypeBuilder<LeaningData>& t) {
    t.field("itemAiming", &LeaningData::itemAiming)
        .field("itemStanding", &LeaningData::itemStanding)
        .field("cameraAiming", &LeaningData::cameraAiming)
        .field("cameraStanding", &LeaningData::cameraStanding);
}

// Returns a reference to the member itself, so a caller that may outlive this asset must copy the
// pointer.
const std::shared_ptr<const ACurves>& LeaningData::GetCurves(MotionType motionType, bool aiming) const {
    switch (motionType) {
    case MotionType::Camera: return aiming ? cameraAiming : cameraStanding;
    case MotionType::Item: return aiming ? itemAiming : itemStanding;
    }
    return itemStanding;
}

} // namespace game
