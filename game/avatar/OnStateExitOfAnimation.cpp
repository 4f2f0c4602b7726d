/*
 * Links animator states to the avatar sequence, with the "Player" tag choosing the behaviour:
 * tagged avatars act on state exit, others on state update.
 */
#include "game/avatar/OnStateExitOfAnimation.h"

#include "engine/anim/Animator.h"
#include "game/avatar/PlayerAnimationAndPositionHandler.h"

namespace game {

namespace {

constexpr const char* animIntName = "AnimInt";
constexpr const char* canExitName = "CanExit";
constexpr const char* playerTag = "Player";

} // namespace

void OnStateExitOfAnimation::onStateUpdate(engine::Animator& animator, const engine::AnimatorStateInfo&, int) {
    if (animator.sceneObject().compareTag(playerTag)) return;
    // For a Walking state (1), "AnimInt" at 1 holds the avatar in the state, and 0 lets it leave.
    animator.setBool(canExitName, animator.getInteger(animIntName) != static_cast<int>(animation_Type));
}

void OnStateExitOfAnimation::onStateExit(engine::Animator& animator, const engine::AnimatorStateInfo&, int) {
    if (!animator.sceneObject().compareTag(playerTag)) return;
    PlayerAnimationAndPositionHandler& player = *PlayerAnimationAndPositionHandler::Instance;
    // getNextAnim also advances the sequence, so it must be called just once per exit.
    animator.setInteger(animIntName, player.isAnimStarted ? player.getNextAnim() : 0);
}

} // namespace game
