#pragma once

#include <memory>

#include "game/feel/Motion.h"
#include "game/shooter/MotionType.h"

namespace engine {
class Animator;
} // namespace engine

namespace game {

class ACurves;
class FeelManager;
class MovementBehaviour;

// The jump bob: while the body is off the ground, the stance's jumping curves play from the jump
// and the falling curves after them (or from the start when it fell without jumping).
class JumpMotion : public Motion {
public:
    engine::Ref<FeelManager> feelManager;
    engine::Ref<MovementBehaviour> movementBehaviour;
    engine::Ref<engine::Animator> characterAnimator;
    MotionType motionType = MotionType::Camera;

    Spring springLocation;
    Spring springRotation;
    std::shared_ptr<const ACurves> playedCurves;

    void Tick() override;
    engine::Vector3 GetLocation() override;
    engine::Vector3 GetEulerAngles() override;

    static void describe(engine::TypeBuilder<JumpMotion>& t);
};

} // namespace game
