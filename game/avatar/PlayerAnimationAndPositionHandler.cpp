/*
 * Swaps the player's rig for an animated avatar, places it at authored points and steps it through
 * sequences of animations. startAnimation plays the first step; from then on
 * OnStateExitOfAnimation calls getNextAnim at each state exit and writes the number it returns to
 * the animator. currentAnimIndex names the sequence, currentAnimationTypeIndex the step to hand
 * out next, and isAnimStarted tells whether exits should advance it. setOriginalPlayerPos swaps
 * back to the rig. Methods that may be called early go through bind first.
 */
#include "game/avatar/PlayerAnimationAndPositionHandler.h"

#include "game/avatar/AnimationDefiner.h"
#include "game/mission/GameManager.h"
#include "game/mission/UIToggleHandler.h"
#include "game/narrative/CameraPositionController.h"

#include <stdexcept>

namespace game {

void Animations::describe(engine::TypeBuilder<Animations>& t) {
    t.field("positionIndex", &Animations::positionIndex)
        .field("isToDisableUI", &Animations::isToDisableUI)
        .field("isCam", &Animations::isCam)
        .field("camPos", &Animations::camPos)
        .field("isToCompleteLevelOnEnd", &Animations::isToCompleteLevelOnEnd)
        .field("animationTypes", &Animations::animationTypes)
        .field("onEndAnimEvent", &Animations::onEndAnimEvent);
}

// setOriginalPlayerPos and setPlayerInteger are overloaded, so each overload is registered under
// the same name with a cast that selects it.
void PlayerAnimationAndPositionHandler::describe(engine::TypeBuilder<PlayerAnimationAndPositionHandler>& t) {
    t.field("animPlayer", &PlayerAnimationAndPositionHandler::animPlayer)
        .field("playerPositionHandler", &PlayerAnimationAndPositionHandler::playerPositionHandler)
        .field("playerAnimations", &PlayerAnimationAndPositionHandler::playerAnimations)
        .field("animInt", &PlayerAnimationAndPositionHandler::animInt)
        .field("isSitting", &PlayerAnimationAndPositionHandler::isSitting)
        .field("canExit", &PlayerAnimationAndPositionHandler::canExit)
        .field("isToShowAnimInStart", &PlayerAnimationAndPositionHandler::isToShowAnimInStart)
        .field("currentAnimIndex", &PlayerAnimationAndPositionHandler::currentAnimIndex)
        .state("currentAnimationTypeIndex", &PlayerAnimationAndPositionHandler::currentAnimationTypeIndex)
        .state("isAnimStarted", &PlayerAnimationAndPositionHandler::isAnimStarted)
        .method("startAnimation", &PlayerAnimationAndPositionHandler::startAnimation)
        .method("setPlayerPosition", &PlayerAnimationAndPositionHandler::setPlayerPosition)
        .method("setOriginalPlayerPos", static_cast<void (PlayerAnimationAndPositionHandler::*)(engine::Ref<engine::Transform>)>(
                                            &PlayerAnimationAndPositionHandler::setOriginalPlayerPos))
        .method("setOriginalPlayerPos", static_cast<void (PlayerAnimationAndPositionHandler::*)(int)>(
                                            &PlayerAnimationAndPositionHandler::setOriginalPlayerPos))
        .method("resetAnimator", &PlayerAnimationAndPositionHandler::resetAnimator)
        .method("setPlayerInteger", static_cast<void (PlayerAnimationAndPositionHandler::*)(int)>(
                                        &PlayerAnimationAndPositionHandler::setPlayerInteger))
        .method("setPlayerInteger", static_cast<void (PlayerAnimationAndPositionHandler::*)()>(
                                        &PlayerAnimationAndPositionHandler::setPlayerInteger))
        .method("checkIsSitting", &PlayerAnimationAndPositionHandler::checkIsSitting)
        .method("getNextAnim", &PlayerAnimationAndPositionHandler::getNextAnim);
}

void PlayerAnimationAndPositionHandler::start() {
    bind();
    if (isToShowAnimInStart) startAnimation(currentAnimIndex);
}

// The rig and the avatar's controller, taken before the first frame, or at the first call when
// an event of the frame that switched this on comes first.
void PlayerAnimationAndPositionHandler::bind() {
    // Both must be set to skip the lookup. If the avatar has no Animator, the throw leaves
    // playerAnimator empty, so the next call tries again.
    if (playerAnimator && player) return;
    player = GameManager::Instance->CurrentPlayer;
    engine::Animator* animator = animPlayer->getComponent<engine::Animator>();
    if (!animator) throw std::runtime_error("PlayerAnimationAndPositionHandler: the avatar '" + animPlayer->name() + "' has no Animator");
    playerAnimator = animator;
}

// Checked lookup; the reference points into playerAnimations and holds only while that list is
// unchanged.
const Animations& PlayerAnimationAndPositionHandler::sequence(int index) const {
    if (index < 0 || index >= static_cast<int>(playerAnimations.size()))
        throw std::out_of_range("PlayerAnimationAndPositionHandler: sequence " + std::to_string(index) + " is not one of the " +
                                std::to_string(playerAnimations.size()) + " sequences");
    return playerAnimations[static_cast<std::size_t>(index)];
}

engine::Transform& PlayerAnimationAndPositionHandler::point(int index) const {
    if (index < 0 || index >= static_cast<int>(playerPositionHandler.size()))
        throw std::out_of_range("PlayerAnimationAndPositionHandler: placement point " + std::to_string(index) +
                                " is not one of the " + std::to_string(playerPositionHandler.size()) + " points");
    return *playerPositionHandler[static_cast<std::size_t>(index)].transform;
}

// The sequence index and its having at least one step are checked before any state changes. After
// that the order matters: placing the avatar may write the point's own animation settings, which
// the first step's values then have to replace.
void PlayerAnimationAndPositionHandler::startAnimation(int index) {
    bind();
    const Animations& s = sequence(index);
    if (s.animationTypes.empty())
        throw std::runtime_error("PlayerAnimationAndPositionHandler: sequence " + std::to_string(index) + " has no steps");
    // checkIsSitting below reads the step through this index, so it has to be 0 until the first
    // step's sitting flag has been applied.
    currentAnimationTypeIndex = 0;
    s.animationTypes[0].onReachIndexEvent.invoke();
    setPlayerPosition(s.positionIndex);
    // Must come before checkIsSitting, which finds the sequence through this field.
    currentAnimIndex = index;
    UIToggleHandler::Instance->disableUI();
    checkIsSitting();
    // Written after setPlayerPosition, so the first step's number wins over one taken from an
    // AnimationDefiner at the point.
    playerAnimator->setInteger(animInt, static_cast<int>(s.animationTypes[0].animation_Type));
    isAnimStarted = true;
    // Step 0 is already playing, so the first state exit must fetch step 1. With three steps, the
    // exits return steps 1 and 2, and the one after that ends the sequence.
    currentAnimationTypeIndex = 1;
    GameManager::Instance->CurrentPlayer->setActive(false);
    if (s.isCam) CameraPositionController::Instance->setCameraPosition(s.camPos);
}

// Looks up the point first, so a bad index throws with the avatar and the rig untouched. Only one
// of the two is left on: the avatar here, the rig in setOriginalPlayerPos.
void PlayerAnimationAndPositionHandler::setPlayerPosition(int index) {
    bind();
    engine::Transform& at = point(index);
    animPlayer->transform().setPosition(at.position());
    animPlayer->transform().setEulerAngles(at.eulerAngles());
    animPlayer->setActive(true);
    player->setActive(false);
    // A point may carry its own pose settings; without them the animator keeps its present
    // parameters.
    if (const AnimationDefiner* d = at.sceneObject().getComponent<AnimationDefiner>()) {
        playerAnimator->setBool(canExit, d->canExit);
        playerAnimator->setBool(isSitting, d->isSitting);
        playerAnimator->setInteger(animInt, static_cast<int>(d->animation_Type));
    }
}

// The reverse of setPlayerPosition: the rig is placed before it is switched on, and the avatar
// goes off. Animator parameters and sequence state are left alone; resetAnimator is the call that
// clears those.
void PlayerAnimationAndPositionHandler::setOriginalPlayerPos(engine::Ref<engine::Transform> playerTransform) {
    bind();
    player->transform().setPosition(playerTransform->position());
    player->transform().setEulerAngles(playerTransform->eulerAngles());
    player->setActive(true);
    animPlayer->setActive(false);
}

void PlayerAnimationAndPositionHandler::setOriginalPlayerPos(int index) {
    // point() checks the index, so a bad one throws before either figure is switched.
    setOriginalPlayerPos(engine::Ref<engine::Transform>(&point(index)));
}

// Clearing isAnimStarted makes the next state exit write 0 instead of fetching another step. The
// step index may stay as it is, since startAnimation sets it anew.
void PlayerAnimationAndPositionHandler::resetAnimator() {
    bind();
    playerAnimator->setInteger(animInt, 0);
    playerAnimator->setBool(canExit, true);
    playerAnimator->setBool(isSitting, false);
    isAnimStarted = false;
}

// Sets the animation number directly, outside any sequence: the step index and isAnimStarted do
// not change, so a sequence in progress still goes on at its next state exit.
void PlayerAnimationAndPositionHandler::setPlayerInteger(int index) {
    bind();
    playerAnimator->setInteger(animInt, 0);
    playerAnimator->setInteger(animInt, index);
}

void PlayerAnimationAndPositionHandler::setPlayerInteger() {
    bind();
    playerAnimator->setInteger(animInt, 0);
}

void PlayerAnimationAndPositionHandler::setPlayerBoolean(std::string nameOfBool, bool boolean) {
    bind();
    playerAnimator->setBool(nameOfBool, boolean);
}

// Does not call bind, so the Animator must already be known. Once a sequence is under way the
// index names the upcoming step, so a call then applies that step's flag; past the last step the
// animator keeps the flag it has.
void PlayerAnimationAndPositionHandler::checkIsSitting() {
    const Animations& s = sequence(currentAnimIndex);
    const auto step = static_cast<std::size_t>(currentAnimationTypeIndex);
    if (step < s.animationTypes.size()) playerAnimator->setBool(isSitting, s.animationTypes[step].isSitting);
}

// Not a plain query: each call uses up one step and applies its sitting flag. It relies on
// startAnimation having bound the Animator.
int PlayerAnimationAndPositionHandler::getNextAnim() {
    const Animations& s = sequence(currentAnimIndex);
    // All steps are used up: with three steps this is met at index 3. Clearing isAnimStarted makes
    // later exits write 0 without calling here.
    if (currentAnimationTypeIndex >= static_cast<int>(s.animationTypes.size())) {
        isAnimStarted = false;
        return 0;
    }
    const AnimationTypes& next = s.animationTypes[static_cast<std::size_t>(currentAnimationTypeIndex)];
    // The sitting flag is set before the caller writes the returned number, so both are in place
    // for the coming animation.
    playerAnimator->setBool(isSitting, next.isSitting);
    ++currentAnimationTypeIndex;
    return static_cast<int>(next.animation_Type);
}

} // namespace game
