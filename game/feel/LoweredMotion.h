#pragma once

#include <memory>

#include "game/feel/Motion.h"

namespace game {

class CharacterBehaviour;
class InventoryBehaviour;
class LowerData;
class LowerWeapon;

// The lowered weapon: while the lower-weapon input (or a wall ahead) lowers it, the pivot moves to
// the weapon's lowered offsets.
class LoweredMotion : public Motion {
public:
    engine::Ref<LowerWeapon> lowerWeapon;
    engine::Ref<CharacterBehaviour> characterBehaviour;
    engine::Ref<InventoryBehaviour> inventoryBehaviour;

    Spring loweredSpringLocation;
    Spring loweredSpringRotation;
    std::shared_ptr<const LowerData> lowerData;

    void Tick() override;
    engine::Vector3 GetLocation() override;
    engine::Vector3 GetEulerAngles() override;

    static void describe(engine::TypeBuilder<LoweredMotion>& t);

private:
    engine::Vector3 evaluateLowered(Spring& spring);
};

} // namespace game
