#pragma once

#include "engine/data/DataAsset.h"
#include "engine/math/Vector3.h"

namespace engine {
template <class T>
class TypeBuilder;
} // namespace engine

namespace game {

// A weapon's pose offsets per stance, plus the action pair. Locations in local units, rotations in
// Euler degrees. Data asset.
class ItemOffsets : public engine::DataAsset {
public:
    engine::Vector3 standingLocation{};
    engine::Vector3 standingRotation{};
    engine::Vector3 aimingLocation{};
    engine::Vector3 aimingRotation{};
    engine::Vector3 runningLocation{};
    engine::Vector3 runningRotation{};
    engine::Vector3 crouchingLocation{};
    engine::Vector3 crouchingRotation{};
    engine::Vector3 actionLocation{};  // scaled by the controller's "Alpha Action Offset"
    engine::Vector3 actionRotation{};

    const engine::Vector3& StandingLocation() const { return standingLocation; }
    const engine::Vector3& StandingRotation() const { return standingRotation; }
    const engine::Vector3& AimingLocation() const { return aimingLocation; }
    const engine::Vector3& AimingRotation() const { return aimingRotation; }
    const engine::Vector3& RunningLocation() const { return runningLocation; }
    const engine::Vector3& RunningRotation() const { return runningRotation; }
    const engine::Vector3& CrouchingLocation() const { return crouchingLocation; }
    const engine::Vector3& CrouchingRotation() const { return crouchingRotation; }
    const engine::Vector3& ActionLocation() const { return actionLocation; }
    const engine::Vector3& ActionRotation() const { return actionRotation; }

    static void describe(engine::TypeBuilder<ItemOffsets>& t);
};

} // namespace game
