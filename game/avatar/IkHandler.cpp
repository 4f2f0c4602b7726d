/*
 * Steers an avatar's hands and feet to target transforms during the animator's IK pass. Events
 * only record a set index and a flag; onAnimatorIK reads them on its next call and either pins
 * both limbs of the pair or releases them. Hands and feet are independent, each with its own flag,
 * index and list of sets. start must have found the Animator before the first IK pass.
 */
#include "game/avatar/IkHandler.h"

#include "engine/scene/Transform.h"

#include <stdexcept>

namespace game {

namespace {

// Weight 1 for both position and rotation makes the goal override the animated pose completely.
// The target is read anew in each pass, so the limb follows a moving wheel or pedal.
void pin(engine::Animator& animator, engine::AvatarIKGoal goal, const engine::Transform& target) {
    animator.setIKPositionWeight(goal, 1.0f);
    animator.setIKRotationWeight(goal, 1.0f);
    animator.setIKPosition(goal, target.position());
    animator.setIKRotation(goal, target.rotation());
}

// Zero weight hands the limb back to the animation, whatever goal position was set earlier.
void release(engine::Animator& animator, engine::AvatarIKGoal goal) {
    animator.setIKPositionWeight(goal, 0.0f);
    animator.setIKRotationWeight(goal, 0.0f);
}

// Bounds-checked access shared by the hand and foot lists; `what` only names the list in the
// error. An empty list rejects every index.
template <class T>
const T& at(const std::vector<T>& sets, int index, const char* what) {
    if (index < 0 || index >= static_cast<int>(sets.size()))
        throw std::out_of_range(std::string("IkHandler: ") + what + " set " + std::to_string(index) + " is not one of the " +
                                std::to_string(sets.size()) + " sets");
    return sets[static_cast<std::size_t>(index)];
}

} // namespace

// The flags are registered as properties under their accessors' names, and the casts pick the
// getter or the setter from each overloaded pair.
void IkHandler::describe(engine::TypeBuilder<IkHandler>& t) {
    t.field("isApplyIkOnStart", &IkHandler::isApplyIkOnStart)
        .field("onStartIK", &IkHandler::onStartIK)
        .field("handsTransforms", &IkHandler::handsTransforms)
        .field("footTransforms", &IkHandler::footTransforms)
        .state("currentHandIndex", &IkHandler::currentHandIndex)
        .state("currentFeetIndex", &IkHandler::currentFeetIndex)
        .property("setHandsIK", static_cast<bool (IkHandler::*)() const>(&IkHandler::setHandsIK),
                  static_cast<void (IkHandler::*)(bool)>(&IkHandler::setHandsIK))
        .property("setFeetIk", static_cast<bool (IkHandler::*)() const>(&IkHandler::setFeetIk),
                  static_cast<void (IkHandler::*)(bool)>(&IkHandler::setFeetIk))
        .method("setHandsIK", static_cast<void (IkHandler::*)(bool)>(&IkHandler::setHandsIK))
        .method("setFeetIk", static_cast<void (IkHandler::*)(bool)>(&IkHandler::setFeetIk))
        .method("setHandTransform", &IkHandler::setHandTransform)
        .method("setFeetTransform", &IkHandler::setFeetTransform);
}

void IkHandler::start() {
    engine::Animator* own = getComponent<engine::Animator>();
    if (!own) throw std::runtime_error("IkHandler: '" + sceneObject().name() + "' has no Animator");
    animator = own;
    // onStartIK is an index into the hand sets; the feet stay released until an event asks for
    // them.
    if (isApplyIkOnStart) setHandTransform(onStartIK);
}

// Choosing a set also turns the pinning on. The index is not checked here: a bad one throws in the
// next IK pass, from at().
void IkHandler::setHandTransform(int index) {
    currentHandIndex = index;
    isHandsIk = true;
}

void IkHandler::setFeetTransform(int index) {
    currentFeetIndex = index;
    isFeetIk = true;
}

void IkHandler::onAnimatorIK(int) {
    engine::Animator& a = *animator;
    if (isHandsIk) {
        const HandsTransforms& hands = at(handsTransforms, currentHandIndex, "hand");
        pin(a, engine::AvatarIKGoal::RightHand, *hands.rightHand);
        pin(a, engine::AvatarIKGoal::LeftHand, *hands.leftHand);
    } else {
        // Released in every pass while the flag is off, so clearing the flag is enough to let go.
        release(a, engine::AvatarIKGoal::RightHand);
        release(a, engine::AvatarIKGoal::LeftHand);
    }
    if (isFeetIk) {
        const FootTransforms& feet = at(footTransforms, currentFeetIndex, "foot");
        pin(a, engine::AvatarIKGoal::RightFoot, *feet.rightFoot);
        pin(a, engine::AvatarIKGoal::LeftFoot, *feet.leftFoot);
    } else {
        release(a, engine::AvatarIKGoal::RightFoot);
        release(a, engine::AvatarIKGoal::LeftFoot);
    }
}

} // namespace game
