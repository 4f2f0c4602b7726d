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

// The landing dip: the stance's landing curves play from the moment the body touches down.
class LandMotion : public Motion {
public:
    engine::Ref<FeelManager> feelManager;
    engine::Ref<MovementBehaviour> movementBehaviour;
    engine::Ref<engine::Animator> characterAnimator;
    MotionType motionType = MotionType::Camera;

    Spring springLocation;
    Spring springRotation;
    std::shared_ptr<const ACurves> playedCurves;
    float landingTime = 0.0f; // game time of the last landing

    void Tick() override;
    engine::Vector3 GetLocation() override;
    engine::Vector3 GetEulerAngles() override;

    static void describe(engine::TypeBuilder<LandMotion>& t);
};

} // namespace game
