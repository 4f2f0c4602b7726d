#pragma once

#include "game/feel/FeelState.h"
#include "game/feel/Motion.h"
#include "game/shooter/MotionType.h"

namespace engine {
class Animator;
} // namespace engine

namespace game {

class CharacterBehaviour;
class FeelManager;
class InventoryBehaviour;

// The stance offset: the pivot held where the stance puts it (running, aiming with the scope's
// own aiming offsets, crouching or standing), plus the stance's feel offset and the action offset
// the arms' controller blends in through "Alpha Action Offset".
class OffsetMotion : public Motion {
public:
    engine::Ref<FeelManager> feelManager;
    engine::Ref<engine::Animator> characterAnimator;
    engine::Ref<CharacterBehaviour> characterBehaviour;
    engine::Ref<InventoryBehaviour> inventoryBehaviour;
    MotionType motionType = MotionType::Camera;

    Spring springLocation;
    Spring springRotation;
    FeelState feelState; // the last chosen

    void Tick() override;
    engine::Vector3 GetLocation() override;
    engine::Vector3 GetEulerAngles() override;

    static void describe(engine::TypeBuilder<OffsetMotion>& t);
};

} // namespace game
