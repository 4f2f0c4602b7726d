/*
 * Plays catalogue effects singly, in sequences or repeated, and random background clips on a
 * separate source. Single effects and sequences go through playClip, while repeated effects drive
 * the shared effect source themselves. Sequences and repeats run as routines that play a clip,
 * wait for its length and carry on. isInAnim tells a new sequence that an older one must be ended
 * first.
 */
#include "game/audio/SoundsHandler.h"

#include "engine/log/Console.h"
#include "engine/math/Random.h"
#include "game/app/AuthoredList.h"

namespace game {

namespace {

// A missing clip counts as zero seconds, so the routines pass over it without a wait of its own.
float lengthOf(const std::shared_ptr<const engine::AudioClip>& clip) { return clip ? clip->length() : 0.0f; }

} // namespace

void SoundsDetails::describe(engine::TypeBuilder<SoundsDetails>& t) {
    t.field("audio_Type", &SoundsDetails::audio_Type).field("audioClip", &SoundsDetails::audioClip);
}

void SoundsAnimations::describe(engine::TypeBuilder<SoundsAnimations>& t) {
    t.field("isToAddCommonGap", &SoundsAnimations::isToAddCommonGap)
        .field("commonGap", &SoundsAnimations::commonGap)
        .field("audio_Types", &SoundsAnimations::audio_Types);
}

void SoundsLoops::describe(engine::TypeBuilder<SoundsLoops>& t) {
    t.field("audioType", &SoundsLoops::audioType).field("loopTimes", &SoundsLoops::loopTimes);
}

// The two playAudio overloads share one registered name; the casts pick the member function meant
// by each entry.
void SoundsHandler::describe(engine::TypeBuilder<SoundsHandler>& t) {
    t.field("mainAudioSource", &SoundsHandler::mainAudioSource)
        .field("audioSource", &SoundsHandler::audioSource)
        .field("mainAudioClips", &SoundsHandler::mainAudioClips)
        .field("soundsDetails", &SoundsHandler::soundsDetails)
        .field("soundsLoopsAnim", &SoundsHandler::soundsLoopsAnim)
        .field("soundsAnimations", &SoundsHandler::soundsAnimations)
        .state("isInAnim", &SoundsHandler::isInAnim)
        .state("currentGapTime", &SoundsHandler::currentGapTime)
        .method("playAudio", static_cast<void (SoundsHandler::*)(int)>(&SoundsHandler::playAudio))
        .method("playAudio", static_cast<void (SoundsHandler::*)(Audio_Type)>(&SoundsHandler::playAudio))
        .method("playClip", &SoundsHandler::playClip)
        .method("playAnimationOfSounds", &SoundsHandler::playAnimationOfSounds)
        .method("startSoundLoop", &SoundsHandler::startSoundLoop)
        .method("setRandomAudioClip", &SoundsHandler::setRandomAudioClip)
        .method("stopAllSounds", &SoundsHandler::stopAllSounds);
}

void SoundsHandler::awake() { Instance = this; }

std::shared_ptr<const engine::AudioClip> SoundsHandler::getAudioClipOfType(Audio_Type audio_Type) const {
    // The first match ends the search even if its clip is null; a later entry of the same type is
    // not tried.
    for (const SoundsDetails& d : soundsDetails)
        if (d.audio_Type == audio_Type) return d.audioClip;
    return nullptr;
}

void SoundsHandler::playClip(std::shared_ptr<const engine::AudioClip> toPlayClip) {
    // A type without a clip plays nothing and leaves the effect that plays alone.
    if (!toPlayClip) return;
    engine::AudioSource& source = *audioSource;
    if (source.isPlaying()) source.stop();
    source.setClip(std::move(toPlayClip));
    source.play();
}

// The index is a position in soundsDetails, not the number of an Audio_Type.
void SoundsHandler::playAudio(int index) { playClip(authoredEntry(soundsDetails, index, "sound").audioClip); }

void SoundsHandler::playAudio(Audio_Type audio_Type) { playClip(getAudioClipOfType(audio_Type)); }

void SoundsHandler::playAnimationOfSounds(int index) {
    // Copied: the routine outlives this call.
    SoundsAnimations sequence = authoredEntry(soundsAnimations, index, "sound sequence");
    // Must come before startRoutine, or the new sequence would be ended with the old one. When no
    // sequence is running, repeated effects are left to go on.
    if (isInAnim) stopAllRoutines();
    startRoutine(soundsAnimation(std::move(sequence)));
}

engine::Routine SoundsHandler::soundsAnimation(SoundsAnimations sequence) {
    isInAnim = true;
    for (Audio_Type type : sequence.audio_Types) {
        const auto clip = getAudioClipOfType(type);
        playClip(clip);
        // A clip of 1.5 s with a common gap of 0.5 s waits 2 s. A type without a clip still waits
        // the 0.5 s gap, or nothing when the gap is off.
        currentGapTime = lengthOf(clip) + (sequence.isToAddCommonGap ? sequence.commonGap : 0.0f);
        co_await engine::seconds(currentGapTime);
    }
    // Reached only when the sequence runs to its end. A routine that is stopped skips this line,
    // so whoever stops it has to deal with the flag.
    isInAnim = false;
}

void SoundsHandler::startSoundLoop(int index) {
    startRoutine(soundLoop(authoredEntry(soundsLoopsAnim, index, "repeated sound")));
}

// Takes its entry by value, so the routine keeps its own copy across the waits.
engine::Routine SoundsHandler::soundLoop(SoundsLoops loop) {
    const auto clip = getAudioClipOfType(loop.audioType);
    audioSource->setClip(clip);
    for (int i = 0; i < loop.loopTimes; ++i) {
        if (clip) audioSource->play();
        // Waiting one clip length puts the repetitions back to back. Without a clip each round
        // waits zero seconds, and a loopTimes of 0 or less skips the loop and goes straight to the
        // log line.
        co_await engine::seconds(lengthOf(clip));
    }
    engine::Console::log("End");
}

std::shared_ptr<const engine::AudioClip> SoundsHandler::getRandomMainClip() const {
    // Returns before the draw, so a random index is never requested for an empty list.
    if (mainAudioClips.empty()) return nullptr;
    return mainAudioClips[static_cast<std::size_t>(engine::Random::range(0, static_cast<int>(mainAudioClips.size())))];
}

void SoundsHandler::setRandomAudioClip() {
    engine::AudioSource& background = *mainAudioSource;
    // Switched on before playing, so a background object that was left inactive can be used.
    background.sceneObject().setActive(true);
    background.setClip(getRandomMainClip());
    // With no background clips the source is left with a null clip and is not started.
    if (background.clip()) background.play();
}

void SoundsHandler::stopAllSounds() {
    // Routines end before the sources stop; a sequence still waiting would otherwise start its
    // next effect afterwards.
    stopAllRoutines();
    // The stopped sequence can no longer clear this itself, and a stale true would make the next
    // sequence stop every routine needlessly.
    isInAnim = false;
    if (audioSource) audioSource->stop();
    if (mainAudioSource) mainAudioSource->stop();
}

} // namespace game
