#pragma once

#include <memory>

#include "engine/data/DataAsset.h"
#include "game/feel/ACurves.h"
#include "game/shooter/MotionType.h"

namespace engine {
template <class T>
class TypeBuilder;
} // namespace engine

namespace game {

// A weapon's lean curves, evaluated at the arms' "Leaning Input" value. Data asset; the curve sets are
// shared assets and may be missing.
class LeaningData : public engine::DataAsset {
public:
    std::shared_ptr<const ACurves> itemAiming;
    std::shared_ptr<const ACurves> itemStanding;
    std::shared_ptr<const ACurves> cameraAiming;
    std::shared_ptr<const ACurves> cameraStanding;

    const std::shared_ptr<const ACurves>& ItemAiming() const { return itemAiming; }
    const std::shared_ptr<const ACurves>& ItemStanding() const { return itemStanding; }
    const std::shared_ptr<const ACurves>& CameraAiming() const { return cameraAiming; }
    const std::shared_ptr<const ACurves>& CameraStanding() const { return cameraStanding; }

    // The camera pair for Camera, the item pair for Item, aiming or standing as asked; any other
    // motion type gets itemStanding.
    const std::shared_ptr<const ACurves>& GetCurves(MotionType motionType, bool aiming) const;

    static void describe(engine::TypeBuilder<LeaningData>& t);
};

} // namespace game
