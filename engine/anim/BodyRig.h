#pragma once

#include "engine/anim/AvatarIKGoal.h"
#include "engine/core/Ref.h"
#include "engine/data/Describe.h"
#include "engine/scene/Behaviour.h"

namespace engine {

class Animator;
class Transform;

// One limb of rigid parts: the bone at the shoulder or hip, the one at the elbow or knee (a child
// below it) and the hand or foot (below that); `hint` is an optional elbow or knee target.
struct LimbChain {
    Ref<Transform> upper;
    Ref<Transform> middle;
    Ref<Transform> end;
    Ref<Transform> hint;

    static void describe(TypeBuilder<LimbChain>& t);
    bool isSet() const { return upper || middle || end; }
};

// The limb map of an animated body made of rigid parts: which chain of three transforms each hand
// and foot goal of the Animator on the same object moves. After the animator's inverse-kinematics
// pass (where onAnimatorIK sets the goals and their weights), every goal with a weight bends its
// limb toward the goal by a two-bone solve and turns its hand or foot toward the goal's rotation.
// A chain that is not three transforms each below the one before is reported once and left alone.
class BodyRig : public Behaviour {
public:
    LimbChain leftFoot;
    LimbChain rightFoot;
    LimbChain leftHand;
    LimbChain rightHand;

    static void describe(TypeBuilder<BodyRig>& t);

    void awake() override;

    // Moves the limbs to the animator's goals; the animator calls it after its IK pass.
    void solve(const Animator& animator);

    LimbChain& limb(AvatarIKGoal goal);

private:
    bool valid_[4] = {false, false, false, false};
};

} // namespace engine
