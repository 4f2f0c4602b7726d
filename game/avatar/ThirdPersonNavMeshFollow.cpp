/*
 * Runs a chase as a small state machine around isFollowing. moveToTarget binds the components,
 * copies the tuning values and starts the chase; update then refreshes the destination each frame
 * until the target is close enough, and ends with a turn toward it. The component references are
 * filled in by moveToTarget, so it has to come before the methods that use them.
 */
#include "game/avatar/ThirdPersonNavMeshFollow.h"

#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"
#include "game/diagnostics/GameExtrasHandler.h"

#include <cmath>
#include <stdexcept>

namespace game {

namespace {

constexpr const char* forward = "Forward";

// Turns a missing component into an exception naming the object and the component, instead of
// leaving a null reference to fail later.
template <class T>
engine::Ref<T> required(const engine::SceneObject& object, const char* what) {
    T* c = object.getComponent<T>();
    if (!c) throw std::runtime_error("ThirdPersonNavMeshFollow: '" + object.name() + "' has no " + what);
    return engine::Ref<T>(c);
}

} // namespace

void ThirdPersonNavMeshFollow::describe(engine::TypeBuilder<ThirdPersonNavMeshFollow>& t) {
    t.field("isFollowing", &ThirdPersonNavMeshFollow::isFollowing)
        .field("targetTransform", &ThirdPersonNavMeshFollow::targetTransform)
        .state("rotatingSpeed", &ThirdPersonNavMeshFollow::rotatingSpeed)
        .state("walkAnimationSpeed", &ThirdPersonNavMeshFollow::walkAnimationSpeed)
        .state("catchingDistance", &ThirdPersonNavMeshFollow::catchingDistance)
        .state("currentDistance", &ThirdPersonNavMeshFollow::currentDistance)
        .method("moveToTarget", &ThirdPersonNavMeshFollow::moveToTarget)
        .method("reachedTarget", &ThirdPersonNavMeshFollow::reachedTarget)
        .method("setNavMeshAgent", &ThirdPersonNavMeshFollow::setNavMeshAgent)
        .method("setValues", &ThirdPersonNavMeshFollow::setValues)
        .method("rotateTowardsTarget", &ThirdPersonNavMeshFollow::rotateTowardsTarget);
}

// The agent must be fetched before setValues, which writes its speed and stopping distance.
// isFollowing is set last, so if a component is missing the exception leaves it unchanged.
void ThirdPersonNavMeshFollow::moveToTarget(engine::Ref<engine::Transform> newTarget) {
    navMeshAgent = required<engine::NavMeshAgent>(sceneObject(), "NavMeshAgent");
    setValues();
    animator = required<engine::Animator>(sceneObject(), "Animator");
    myRigidbody = required<engine::Rigidbody>(sceneObject(), "Rigidbody");
    targetTransform = newTarget;
    navMeshAgent->setEnabled(true);
    isFollowing = true;
}

void ThirdPersonNavMeshFollow::setValues() {
    const GameExtrasHandler& settings = *GameExtrasHandler::Instance;
    rotatingSpeed = settings.rotatingSpeed;
    catchingDistance = settings.catchingDistance;
    // The agent aims to stop half a unit inside the catching distance, so that it crosses the
    // limit update tests instead of halting just outside it. A catching distance of 2 gives a
    // stopping distance of 1.5.
    navMeshAgent->stoppingDistance = catchingDistance - 0.5f;
    walkAnimationSpeed = settings.walkAnimationSpeed * 2.0f;
    navMeshAgent->speed = settings.navmeshSpeed * 2.0f;
}

void ThirdPersonNavMeshFollow::update() {
    if (!isFollowing) return;
    const engine::Vector3 target = targetTransform->position();
    navMeshAgent->setDestination(target);
    // This is the straight-line distance, height included, not the length of the path still to
    // walk.
    currentDistance = (target - transform().position()).magnitude();
    if (currentDistance <= catchingDistance) {
        // Stopping writes zero without damping, so the walk value drops at once; the walking
        // branch below eases toward its value.
        animator->setFloat(forward, 0.0f);
        isFollowing = false;
        navMeshAgent->setEnabled(false);
        rotateTowardsTarget();
    } else {
        myRigidbody->setIsKinematic(false);
        animator->setFloat(forward, walkAnimationSpeed, forwardDampTime, engine::Time::deltaTime());
    }
}

// Ends the chase whatever the distance. Unlike the arrival branch in update, it does not write the
// "Forward" parameter.
void ThirdPersonNavMeshFollow::reachedTarget() {
    isFollowing = false;
    navMeshAgent->setEnabled(false);
    rotateTowardsTarget();
}

void ThirdPersonNavMeshFollow::setNavMeshAgent(bool boolean) { navMeshAgent->setEnabled(boolean); }

// One turn step of at most rotatingSpeed x the frame's time toward the target, keeping only the
// heading.
void ThirdPersonNavMeshFollow::rotateTowardsTarget() {
    engine::Transform& self = transform();
    const engine::Vector3 toTarget = targetTransform->position() - self.position();
    // On top of the target there is no direction to normalize, so the rotation stays as it is.
    if (toTarget.sqrMagnitude() < 1e-12f) return;
    const engine::Vector3 from = self.forward();
    const engine::Vector3 to = toTarget.normalized();
    // Rounding can push the dot product of two unit vectors slightly past 1, where acos would
    // return NaN.
    const float angle = std::acos(engine::mathf::clamp(engine::Vector3::dot(from, to), -1.0f, 1.0f));
    const float maxStep = rotatingSpeed * engine::Time::deltaTime();
    engine::Vector3 direction = to;
    // A turn that fits in this step goes straight to the target direction. The second test keeps
    // the division below away from a zero angle when maxStep is also zero.
    if (angle > maxStep && angle > 1e-6f) {
        const engine::Quaternion full = engine::Quaternion::fromToRotation(from, to);
        // Takes the fraction of the full turn this step allows: an angle of 1 radian with a
        // maxStep of 0.02 turns 2 percent of the way.
        direction = engine::Quaternion::slerp(engine::Quaternion::identity(), full, maxStep / angle) * from;
    }
    const engine::Vector3 flat{direction.x, 0.0f, direction.z};
    // A direction pointing straight up or down has no heading left once y is dropped.
    if (flat.sqrMagnitude() < 1e-12f) return;
    self.setRotation(engine::Quaternion::lookRotation(flat.normalized(), engine::Vector3::up()));
}

} // namespace game
