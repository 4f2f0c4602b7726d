#pragma once

#include "engine/data/DataAsset.h"
#include "engine/math/Vector3.h"
#include "game/feel/SpringSettings.h"

namespace engine {
template <class T>
class TypeBuilder;
} // namespace engine

namespace game {

// A weapon's lowered pose. Data asset.
class LowerData : public engine::DataAsset {
public:
    SpringSettings interpolation = SpringSettings::Default();  // both springs of the lowered motion
    engine::Vector3 locationOffset{};
    engine::Vector3 rotationOffset{};  // Euler degrees

    const SpringSettings& Interpolation() const { return interpolation; }
    const engine::Vector3& LocationOffset() const { return locationOffset; }
    const engine::Vector3& RotationOffset() const { return rotationOffset; }

    static void describe(engine::TypeBuilder<LowerData>& t);
};

} // namespace game
