#pragma once

#include "engine/math/Vector3.h"
#include "game/feel/SpringSettings.h"

namespace game {

// A weapon's lowered pose. Data asset.
struct LowerData {
    SpringSettings interpolation = SpringSettings::Default();  // both springs of the lowered motion
    engine::Vector3 locationOffset{};
    engine::Vector3 rotationOffset{};  // Euler degrees

    const SpringSettings& Interpolation() const { return interpolation; }
    const engine::Vector3& LocationOffset() const { return locationOffset; }
    const engine::Vector3& RotationOffset() const { return rotationOffset; }
};

} // namespace game
