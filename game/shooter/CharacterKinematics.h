#pragma once

#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Behaviour.h"

namespace engine {
class Animator;
class Transform;
template <class T>
class TypeBuilder;
} // namespace engine

namespace game {

// Holds both hands on the weapon once the animation has posed the arms: a two-bone solve per arm
// (upper arm, forearm, hand) toward a socket on the weapon, weighted by the controller's
// "Alpha IK Hand Left" and "Alpha IK Hand Right" curves.
class CharacterKinematics : public engine::Behaviour {
public:
    static constexpr float kSqrEpsilon = 1e-8f; // squared-length threshold

    engine::Ref<engine::Animator> characterAnimator;
    engine::Ref<engine::Transform> armLeftTarget;
    float armLeftWeightPosition = 1.0f;
    float armLeftWeightRotation = 1.0f;
    std::vector<engine::Ref<engine::Transform>> armLeftHierarchy; // upper arm, forearm, hand
    engine::Ref<engine::Transform> armRightTarget;
    float armRightWeightPosition = 1.0f;
    float armRightWeightRotation = 1.0f;
    std::vector<engine::Ref<engine::Transform>> armRightHierarchy;
    engine::Ref<engine::Transform> hint; // optional elbow pole
    float weightHint = 0.0f;
    bool maintainTargetPositionOffset = false;
    bool maintainTargetRotationOffset = false;

    static void describe(engine::TypeBuilder<CharacterKinematics>& t);

    // Every frame: the two weights from the controller.
    void update() override;
    // After all frame updates (the animation has posed the arms): the left arm, then the right.
    void lateUpdate() override;

    // One arm: moves `hand` toward `target` by bending `upper` and `lower`. The three must be a chain.
    void Compute(engine::Transform& upper, engine::Transform& lower, engine::Transform& hand,
                 const engine::Transform& target, float weightPosition, float weightRotation) const;

    float alphaLeft = 0.0f;
    float alphaRight = 0.0f;

private:
    // An arm whose three transforms and target exist (anything else is left as animated).
    void solveArm(const std::vector<engine::Ref<engine::Transform>>& hierarchy, const engine::Ref<engine::Transform>& target,
                  float weightPosition, float weightRotation) const;

    bool referenceReported = false; // the missing controller is reported once
};

} // namespace game
