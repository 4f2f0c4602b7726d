#pragma once

#include "engine/anim/Animator.h"
#include "engine/data/Reflection.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Rigidbody.h"

namespace game {

// A character that walks after a target over the navigation mesh, with its walk animation
// ("Forward"), and stops and faces it once within the catching distance. Its speeds come from
// the scene's GameExtrasHandler.
class ThirdPersonNavMeshFollow : public engine::Behaviour {
public:
    static constexpr float forwardDampTime = 0.1f;

    bool isFollowing = false;
    float rotatingSpeed = 0.0f;      // radians per second
    float walkAnimationSpeed = 0.0f; // "Forward" while walking
    float catchingDistance = 0.0f;
    engine::Ref<engine::Transform> targetTransform;
    engine::Ref<engine::NavMeshAgent> navMeshAgent;
    engine::Ref<engine::Animator> animator;
    engine::Ref<engine::Rigidbody> myRigidbody;
    float currentDistance = 0.0f;
    engine::Ref<engine::SceneObject> player; // declared; nothing uses it
    bool isChecking = false;
    bool isPlayerFreezed = false;

    static void describe(engine::TypeBuilder<ThirdPersonNavMeshFollow>& t);

    // Every frame.
    void update() override;

    void moveToTarget(engine::Ref<engine::Transform> newTarget);
    void reachedTarget();
    void setNavMeshAgent(bool boolean);
    void setValues();
    void rotateTowardsTarget();
};

} // namespace game
