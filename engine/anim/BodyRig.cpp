/*
 * Checks a body's four limb chains once, then blends the usable ones from their animated pose
 * toward the animator's goals. awake hands the rig to the Animator on the same object and records
 * in valid_ which chains passed. solve reads those flags and moves nothing until awake has set
 * them.
 */
#include "engine/anim/BodyRig.h"

#include "engine/anim/Animator.h"
#include "engine/anim/TwoBoneIK.h"
#include "engine/data/Reflection.h"
#include "engine/log/Console.h"
#include "engine/math/Quaternion.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace engine {

namespace {

// Entry i here, in goalNames and in valid_ stands for the same limb, so the orders must match.
constexpr AvatarIKGoal goals[] = {AvatarIKGoal::LeftFoot, AvatarIKGoal::RightFoot, AvatarIKGoal::LeftHand,
                                  AvatarIKGoal::RightHand};
constexpr const char* goalNames[] = {"leftFoot", "rightFoot", "leftHand", "rightHand"};

bool isBelow(const Transform& child, const Transform& ancestor) {
    // The walk starts at the parent, so a transform is not below itself, but other transforms may
    // lie between the two.
    for (const Transform* t = child.parent(); t; t = t->parent())
        if (t == &ancestor) return true;
    return false;
}

} // namespace

void LimbChain::describe(TypeBuilder<LimbChain>& t) {
    t.field("upper", &LimbChain::upper).field("middle", &LimbChain::middle).field("end", &LimbChain::end).field("hint", &LimbChain::hint);
}

void BodyRig::describe(TypeBuilder<BodyRig>& t) {
    t.field("leftFoot", &BodyRig::leftFoot)
        .field("rightFoot", &BodyRig::rightFoot)
        .field("leftHand", &BodyRig::leftHand)
        .field("rightHand", &BodyRig::rightHand);
}

LimbChain& BodyRig::limb(AvatarIKGoal goal) {
    switch (goal) {
    case AvatarIKGoal::LeftFoot: return leftFoot;
    case AvatarIKGoal::RightFoot: return rightFoot;
    case AvatarIKGoal::LeftHand: return leftHand;
    // Leaves the switch for the final return, which also catches values outside the enum.
    case AvatarIKGoal::RightHand: break;
    }
    return rightHand;
}

void BodyRig::awake() {
    if (auto* animator = sceneObject().getComponent<Animator>()) animator->useRig(*this);
    for (int i = 0; i < 4; ++i) {
        const LimbChain& c = limb(goals[i]);
        valid_[i] = false;
        if (!c.isSet()) continue; // a limb the rig does not move
        const char* problem = nullptr;
        // The null test must come first, because the branches after it dereference the parts.
        if (!c.upper || !c.middle || !c.end) problem = "needs all three of upper, middle and end";
        else if (!isBelow(*c.middle, *c.upper)) problem = "has its middle transform outside its upper one";
        else if (!isBelow(*c.end, *c.middle)) problem = "has its end transform outside its middle one";
        if (problem) {
            Console::error("BodyRig on '" + sceneObject().path() + "': limb " + goalNames[i] + " " + problem +
                           "; the limb is left as animated");
            continue;
        }
        valid_[i] = true;
    }
}

void BodyRig::solve(const Animator& animator) {
    for (int i = 0; i < 4; ++i) {
        if (!valid_[i]) continue;
        LimbChain& c = limb(goals[i]);
        if (!c.upper || !c.middle || !c.end) continue; // a part destroyed since
        const float positionWeight = animator.getIKPositionWeight(goals[i]);
        const float rotationWeight = animator.getIKRotationWeight(goals[i]);
        Transform& end = *c.end;
        if (positionWeight > 0.0f) {
            // The blend starts at the animated position: a weight of 0.25 aims a quarter of the
            // way to the goal.
            const Vector3 goal = Vector3::lerp(end.position(), animator.getIKPosition(goals[i]), positionWeight);
            const Vector3 hint = c.hint ? c.hint->position() : Vector3{};
            solveTwoBone(*c.upper, *c.middle, end, goal, c.hint ? &hint : nullptr);
        }
        // Runs after the bend, since turning the parent bones can turn the end too; the slerp
        // starts from that result.
        if (rotationWeight > 0.0f)
            end.setRotation(Quaternion::slerp(end.rotation(), animator.getIKRotation(goals[i]), rotationWeight));
    }
}

} // namespace engine
