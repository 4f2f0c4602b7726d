/*
 * Pulls the two animated hands onto their targets with an analytic two-bone solve. Each frame
 * update reads the two curve weights, and lateUpdate multiplies them into the authored weights and
 * runs solveArm for each arm, which checks the references before Compute does the geometry.
 * Compute works in world space and writes only rotations, so the bone lengths stay as they are. It
 * relies on the pose being finished first, since the solve starts from the current joint
 * positions.
 */
#include "game/shooter/CharacterKinematics.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/anim/Animator.h"
#include "engine/data/Reflection.h"
#include "engine/math/Mathf.h"
#include "engine/scene/Transform.h"
#include "game/shooter/AHashes.h"
#include "game/shooter/Log.h"

namespace game {

namespace {

constexpr float kRadiansToDegrees = 57.29577951308232f;

// The elbow angle of a triangle with sides ab and bc whose third side is x.
float jointAngle(float ab, float bc, float x) {
    // Law of cosines, in radians. With ab 3 and bc 4, x 5 gives 0, so 90 degrees, and x 7 gives
    // -1, a straight arm. A side out of reach, such as x 10, gives -3.125, and the clamp turns it
    // into a straight arm instead of NaN.
    return std::acos(std::clamp((ab * ab + bc * bc - x * x) / (ab * bc) / 2.0f, -1.0f, 1.0f));
}

} // namespace

void CharacterKinematics::describe(engine::TypeBuilder<CharacterKinematics>& t) {
    using K = CharacterKinematics;
    t.field("characterAnimator", &K::characterAnimator)
        .field("armLeftTarget", &K::armLeftTarget)
        .field("armLeftWeightPosition", &K::armLeftWeightPosition)
        .field("armLeftWeightRotation", &K::armLeftWeightRotation)
        .field("armLeftHierarchy", &K::armLeftHierarchy)
        .field("armRightTarget", &K::armRightTarget)
        .field("armRightWeightPosition", &K::armRightWeightPosition)
        .field("armRightWeightRotation", &K::armRightWeightRotation)
        .field("armRightHierarchy", &K::armRightHierarchy)
        .field("hint", &K::hint)
        .field("weightHint", &K::weightHint)
        .field("maintainTargetPositionOffset", &K::maintainTargetPositionOffset)
        .field("maintainTargetRotationOffset", &K::maintainTargetRotationOffset)
        .state("alphaLeft", &K::alphaLeft)
        .state("alphaRight", &K::alphaRight);
}

void CharacterKinematics::update() {
    engine::Animator* animator = characterAnimator.get();
    if (!animator) return;
    // The curves scale the authored weights: an authored 0.5 with a curve at 0.8 solves with 0.4,
    // and a curve at 0 leaves the hand position as animated.
    alphaLeft = animator->getFloat(AHashes::Get().AlphaIKHandLeft);
    alphaRight = animator->getFloat(AHashes::Get().AlphaIKHandRight);
}

void CharacterKinematics::lateUpdate() {
    if (!characterAnimator) {
        if (!referenceReported) Log::ReferenceError(*this, sceneObject());
        referenceReported = true;
        return;
    }
    solveArm(armLeftHierarchy, armLeftTarget, armLeftWeightPosition * alphaLeft, armLeftWeightRotation * alphaLeft);
    solveArm(armRightHierarchy, armRightTarget, armRightWeightPosition * alphaRight,
             armRightWeightRotation * alphaRight);
}

void CharacterKinematics::solveArm(const std::vector<engine::Ref<engine::Transform>>& hierarchy,
                                   const engine::Ref<engine::Transform>& target, float weightPosition,
                                   float weightRotation) const {
    // The size is tested first so the indexing stays in bounds, and the rest because Compute takes
    // references and cannot test for null itself.
    if (hierarchy.size() != 3 || !hierarchy[0] || !hierarchy[1] || !hierarchy[2] || !target) return;
    Compute(*hierarchy[0], *hierarchy[1], *hierarchy[2], *target, weightPosition, weightRotation);
}

void CharacterKinematics::Compute(engine::Transform& upper, engine::Transform& lower, engine::Transform& hand,
                                  const engine::Transform& target, float weightPosition, float weightRotation) const {
    using engine::Quaternion;
    using engine::Vector3;
    // The pose is read before anything is written, because turning the upper joints also moves the
    // joints below them.
    const Vector3 a = upper.position();
    const Vector3 b = lower.position();
    const Vector3 c = hand.position();
    const Vector3 t = target.position();
    const Quaternion targetRotation = target.rotation();

    // 1-2. Offsets kept from the pose, and the hand's rotation for the end.
    const Vector3 positionOffset = maintainTargetPositionOffset ? c - t : Vector3{};
    const Quaternion rotationOffset =
        maintainTargetRotationOffset ? Quaternion::inverse(targetRotation) * hand.rotation() : Quaternion::identity();
    // Computed now from the animated rotation and applied last, since bending the elbow and
    // shoulder carries the hand round with them.
    const Quaternion handRotation = Quaternion::lerp(hand.rotation(), targetRotation * rotationOffset, weightRotation);

    // 3-4. The goal, part of the way to the target.
    const float w = engine::mathf::clamp01(weightPosition);
    const engine::Transform* pole = hint.get();
    const bool useHint = pole && weightHint > 0.0f;
    // With w 0.5, a hand at 0 and a target at 10 on one axis, the goal is 5. Later steps solve for
    // this point, not for the target.
    const Vector3 goal = c + (t + positionOffset - c) * w;

    // 5. The elbow angle now and the one that puts the hand at the goal.
    const Vector3 ab = b - a;
    const Vector3 bc = c - b;
    const float lengthAB = ab.magnitude();
    const float lengthBC = bc.magnitude();
    // Written as a negated test so that a NaN length also ends here. The hand still receives its
    // rotation.
    if (!(lengthAB > 0.0f && lengthBC > 0.0f)) { // two joints in one place: no triangle to bend
        hand.setRotation(handRotation);
        return;
    }
    const float current = jointAngle(lengthAB, lengthBC, (c - a).magnitude());
    // When the goal lies beyond both bones together, this is a straight angle: the arm stretches
    // toward the goal and the hand stops short of it.
    const float wanted = jointAngle(lengthAB, lengthBC, (goal - a).magnitude());

    // 6. The axis to bend about; a straight arm takes it from the hint, then from the goal.
    Vector3 axis = Vector3::cross(ab, bc);
    // The cross product vanishes when the bones are parallel and so fix no bending plane. Each
    // fallback is tested in turn, and world up ends the chain so that normalizing always has a
    // usable vector.
    if (axis.sqrMagnitude() < kSqrEpsilon) {
        axis = useHint ? Vector3::cross(pole->position() - a, bc) : Vector3{};
        if (axis.sqrMagnitude() < kSqrEpsilon) axis = Vector3::cross(goal - a, bc);
        if (axis.sqrMagnitude() < kSqrEpsilon) axis = Vector3::up();
    }
    axis = axis.normalized();

    // 7-8. Bend the elbow, then turn the shoulder so the hand points at the goal.
    lower.setRotation(Quaternion::angleAxis((current - wanted) * kRadiansToDegrees, axis) * lower.rotation());
    // Reads the hand again after the bend. The elbow has already set the shoulder-hand distance,
    // so this turn only has to fix the direction.
    upper.setRotation(Quaternion::fromToRotation(hand.position() - a, goal - a) * upper.rotation());

    // 9. Swing the elbow toward the hint about the shoulder-hand line.
    if (useHint) {
        const Vector3 d = (hand.position() - a).normalized();
        // Both vectors are flattened perpendicular to the shoulder-hand line, so the swing turns
        // about that line and leaves the hand where it is.
        const Vector3 projectedB = Vector3::projectOnPlane(lower.position() - a, d);
        const Vector3 projectedHint = Vector3::projectOnPlane(pole->position() - a, d);
        const float reach = lengthAB + lengthBC;
        // An elbow almost on the line has no reliable direction to swing from. With a reach of 0.6
        // it must be more than about 0.019 off the line.
        if (projectedB.sqrMagnitude() > reach * reach * 0.001f && projectedHint.sqrMagnitude() > 0.0f) {
            Quaternion swing = Quaternion::fromToRotation(projectedB, projectedHint);
            // Shrinking x, y and z while keeping w gives a smaller turn once normalized, though
            // not in proportion: a weight of 0.5 makes a 90 degree swing about 53 degrees.
            swing.x *= weightHint;
            swing.y *= weightHint;
            swing.z *= weightHint;
            const float length = std::sqrt(Quaternion::dot(swing, swing));
            swing = length < std::numeric_limits<float>::epsilon()
                        ? Quaternion::identity()
                        : Quaternion{swing.x / length, swing.y / length, swing.z / length, swing.w / length};
            upper.setRotation(swing * upper.rotation());
        }
    }

    // 10. The hand's rotation.
    hand.setRotation(handRotation);
}

} // namespace game
