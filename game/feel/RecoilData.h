#pragma once

#include <memory>

#include "engine/data/DataAsset.h"
#include "game/feel/ACurves.h"

namespace engine {
template <class T>
class TypeBuilder;
} // namespace engine

namespace game {

// Recoil curves, evaluated at the number of shots fired in the current burst: the aiming pair while the
// character aims, the standing pair otherwise. A weapon has one for the camera and one for itself.
// Data asset; the curve sets are shared assets and may be missing.
class RecoilData : public engine::DataAsset {
public:
    float standingStateMultiplier = 1.0f;
    std::shared_ptr<const ACurves> standingState;
    float aimingStateMultiplier = 1.0f;
    std::shared_ptr<const ACurves> aimingState;

    float StandingStateMultiplier() const { return standingStateMultiplier; }
    const std::shared_ptr<const ACurves>& StandingState() const { return standingState; }
    float AimingStateMultiplier() const { return aimingStateMultiplier; }
    const std::shared_ptr<const ACurves>& AimingState() const { return aimingState; }

    static void describe(engine::TypeBuilder<RecoilData>& t);
};

} // namespace game
