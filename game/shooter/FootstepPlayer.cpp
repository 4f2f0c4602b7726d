/*
 * Drives one looping audio source from the movement state. The source is prepared in awake with
 * the walking clip; update then picks the clip from the animator's running flag and starts or
 * pauses playback.
 */
#include "game/shooter/FootstepPlayer.h"

#include "engine/data/Reflection.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "game/shooter/AHashes.h"
#include "game/shooter/Log.h"
#include "game/shooter/MovementBehaviour.h"

namespace game {

void FootstepPlayer::describe(engine::TypeBuilder<FootstepPlayer>& t) {
    t.field("movementBehaviour", &FootstepPlayer::movementBehaviour)
        .field("characterAnimator", &FootstepPlayer::characterAnimator)
        .field("audioSource", &FootstepPlayer::audioSource)
        .field("minVelocityMagnitude", &FootstepPlayer::minVelocityMagnitude)
        .field("audioClipWalking", &FootstepPlayer::audioClipWalking)
        .field("audioClipRunning", &FootstepPlayer::audioClipRunning);
}

void FootstepPlayer::awake() {
    engine::AudioSource* source = audioSource.get();
    if (!source) return;
    source->setClip(audioClipWalking);
    source->setLoop(true);
}

void FootstepPlayer::update() {
    engine::Animator* animator = characterAnimator.get();
    MovementBehaviour* movement = movementBehaviour.get();
    engine::AudioSource* source = audioSource.get();
    if (!animator || !movement || !source) {
        Log::ReferenceError(*this);
        return;
    }
    // The threshold is a squared speed: a value of 4 means faster than 2 units per second. Leaving
    // the ground pauses the sound at any speed.
    if (movement->IsGrounded() && movement->GetVelocity().sqrMagnitude() > minVelocityMagnitude) {
        const auto& clip = animator->getBool(AHashes::Get().Running) ? audioClipRunning : audioClipWalking;
        // Assigned only when the clip differs, so a steady walk or run does not reset the source.
        if (source->clip() != clip) source->setClip(clip);
        // Tested after the clip change, so playback starts again if the source is not playing by
        // then.
        if (!source->isPlaying()) source->play();
    } else if (source->isPlaying()) {
        source->pause();
    }
}

} // namespace game
