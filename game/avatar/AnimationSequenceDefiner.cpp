/*
 * Steps an avatar's Animator through an authored list, using one index that startAnimation and
 * getNextAnim share and advance. onEnable must run first: it finds the Animator, rewinds the index
 * and takes the parameter names from the player's handler. startAnimation applies a step
 * completely, whereas getNextAnim sets the flags and returns the step's number for the caller to
 * apply.
 */
#include "game/avatar/AnimationSequenceDefiner.h"

#include "game/avatar/PlayerAnimationAndPositionHandler.h"

#include <stdexcept>

namespace game {

void AnimationSequenceDefiner::describe(engine::TypeBuilder<AnimationSequenceDefiner>& t) {
    t.field("isPlayOnAwake", &AnimationSequenceDefiner::isPlayOnAwake)
        .field("isToCompleteLevelOnEnd", &AnimationSequenceDefiner::isToCompleteLevelOnEnd)
        .field("timeToStartAnim", &AnimationSequenceDefiner::timeToStartAnim)
        .field("animationTypes", &AnimationSequenceDefiner::animationTypes)
        .state("currentAnimationTypeIndex", &AnimationSequenceDefiner::currentAnimationTypeIndex)
        .state("isAnimStarted", &AnimationSequenceDefiner::isAnimStarted)
        .method("startAnimation", static_cast<void (AnimationSequenceDefiner::*)(float)>(&AnimationSequenceDefiner::startAnimation))
        .method("startAnimation", static_cast<void (AnimationSequenceDefiner::*)()>(&AnimationSequenceDefiner::startAnimation))
        .method("getNextAnim", &AnimationSequenceDefiner::getNextAnim)
        .method("checkIsSitting", &AnimationSequenceDefiner::checkIsSitting)
        .method("checkCanExitBool", &AnimationSequenceDefiner::checkCanExitBool)
        .method("setInteger", &AnimationSequenceDefiner::setInteger);
}

void AnimationSequenceDefiner::onEnable() {
    engine::Animator* own = getComponent<engine::Animator>();
    if (!own) throw std::runtime_error("AnimationSequenceDefiner: '" + sceneObject().name() + "' has no Animator");
    animator = own;
    // Enabling the component again starts the sequence over from its first step.
    currentAnimationTypeIndex = 0;
    // The player's handler must have set its Instance before this component is enabled. The names
    // are copied here, so later changes to the handler's names are not picked up until the next
    // enabling.
    const PlayerAnimationAndPositionHandler& player = *PlayerAnimationAndPositionHandler::Instance;
    sittingBool = player.isSitting;
    animInteger = player.animInt;
    if (isPlayOnAwake) startAnimation(timeToStartAnim);
}

// Guards every read of a step: with three steps, indices 0 to 2 pass and 3 throws. An empty list
// throws even at 0.
const AnimationTypes& AnimationSequenceDefiner::current() const {
    if (currentAnimationTypeIndex < 0 || currentAnimationTypeIndex >= static_cast<int>(animationTypes.size()))
        throw std::out_of_range("AnimationSequenceDefiner: step " + std::to_string(currentAnimationTypeIndex) +
                                " is not one of the " + std::to_string(animationTypes.size()) + " steps");
    return animationTypes[static_cast<std::size_t>(currentAnimationTypeIndex)];
}

// The delayed call is made by name, so renaming the method means changing this string and the name
// in describe as well.
void AnimationSequenceDefiner::startAnimation(float time) { invoke("startAnimation", time); }

void AnimationSequenceDefiner::startAnimation() {
    // Both checks read the step at the current index, so they have to run before the increment at
    // the end. They also set the flags before the integer names the new animation.
    checkCanExitBool();
    checkIsSitting();
    const AnimationTypes& step = current();
    animator->setInteger(animInteger, static_cast<int>(step.animation_Type));
    // Listeners run while the index still points at the step being started.
    step.onReachIndexEvent.invoke();
    isAnimStarted = true;
    ++currentAnimationTypeIndex;
}

// With three steps, startAnimation uses step 0, the next two calls here return the numbers of
// steps 1 and 2, and the call after that returns 0.
int AnimationSequenceDefiner::getNextAnim() {
    // The end is tested before current() is called, which would throw there. The index stays put,
    // so further calls keep returning 0.
    if (currentAnimationTypeIndex >= static_cast<int>(animationTypes.size())) {
        isAnimStarted = false;
        return 0;
    }
    const AnimationTypes& next = current();
    animator->setBool(sittingBool, next.isSitting);
    animator->setBool(exitFlag, next.canExit);
    next.onReachIndexEvent.invoke();
    ++currentAnimationTypeIndex;
    return static_cast<int>(next.animation_Type);
}

// Like checkCanExitBool, this throws through current() once the sequence has run past its last
// step.
void AnimationSequenceDefiner::checkIsSitting() { animator->setBool(sittingBool, current().isSitting); }

void AnimationSequenceDefiner::checkCanExitBool() { animator->setBool(exitFlag, current().canExit); }

void AnimationSequenceDefiner::setInteger(int value) { animator->setInteger(animInteger, value); }

} // namespace game
