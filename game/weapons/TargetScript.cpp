/*
 * Runs a target's cycle of falling, waiting and rising. Other code sets isHit; update notices it,
 * plays the fall and starts DelayTimer, which plays the rise and clears both flags so that the
 * next hit counts. While routineStarted is set, further hits have no effect.
 */
#include "game/weapons/TargetScript.h"

#include "engine/anim/Animation.h"
#include "engine/anim/AnimationClip.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/data/Reflection.h"
#include "engine/math/Random.h"
#include "engine/scene/SceneObject.h"

namespace game {

void TargetScript::describe(engine::TypeBuilder<TargetScript>& t) {
    t.field("minTime", &TargetScript::minTime)
        .field("maxTime", &TargetScript::maxTime)
        .field("upSound", &TargetScript::upSound)
        .field("downSound", &TargetScript::downSound)
        .field("targetUp", &TargetScript::targetUp)
        .field("targetDown", &TargetScript::targetDown)
        .field("audioSource", &TargetScript::audioSource)
        .field("isHit", &TargetScript::isHit)
        .state("randomTime", &TargetScript::randomTime)
        .state("routineStarted", &TargetScript::routineStarted);
}

void TargetScript::update() {
    randomTime = engine::Random::range(minTime, maxTime);
    // Since isHit stays true for the whole wait, routineStarted is what stops the fall from
    // restarting every frame.
    if (isHit && !routineStarted) {
        play(targetDown, downSound);
        startRoutine("DelayTimer", DelayTimer());
        routineStarted = true;
    }
}

engine::Routine TargetScript::DelayTimer() {
    // The delay is read once, when the wait begins; the values update draws afterwards do not
    // change it.
    co_await engine::seconds(randomTime);
    play(targetUp, upSound);
    isHit = false;
    routineStarted = false;
}

// Animation and sound are checked separately, so a target lacking one still plays the other.
void TargetScript::play(const std::shared_ptr<const engine::AnimationClip>& clip,
                        const std::shared_ptr<const engine::AudioClip>& sound) {
    if (auto* animation = sceneObject().getComponent<engine::Animation>(); animation && clip) animation->play(clip);
    if (engine::AudioSource* source = audioSource.get(); source && sound) {
        source->setClip(sound);
        source->play();
    }
}

} // namespace game
