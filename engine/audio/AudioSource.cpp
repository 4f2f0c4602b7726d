/*
 * Turns playback requests into voices and moves them along their clips in real time. play() and
 * playOneShot() fill a Voice and list the source with the AudioSystem, which calls advance() at
 * the end of a frame and, while that returns true, collectVoices() to copy the active voices out.
 * Once advance() returns false the source is dropped from that list, so a later start or unPause()
 * has to list it again. Disabling clears all voices, but during a scene unload the ones that do
 * not loop are first handed over as tails.
 */
#include "engine/audio/AudioSource.h"

#include "engine/data/Reflection.h"
#include "engine/audio/AudioSystem.h"
#include "engine/log/Console.h"
#include "engine/math/Mathf.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"

#include <cmath>

namespace engine {

namespace {

// Shared by all sources, so a restarted clip gets a new id too. Counting starts at 1, which leaves
// 0 to a Voice that was never started.
std::uint64_t nextVoiceId = 1;

// Moves a voice along its clip; returns whether it still plays.
bool step(double& position, double delta, double length, bool loop) {
    position += delta;
    if (loop) {
        // fmod keeps the sign of the position, so backward play needs the extra length: in a 2 s
        // clip, 0.5 moved by -0.75 gives -0.25, which becomes 1.75. The length must be above zero.
        position = std::fmod(position, length);
        if (position < 0.0) position += length;
        return true;
    }
    return position >= 0.0 && position < length;
}

} // namespace

// Properties are bound to the setters, so a value written by reflection is clamped like one set in
// code. The OneShot cast picks the one-argument overload, since the bare name is ambiguous.
void AudioSource::describe(TypeBuilder<AudioSource>& t) {
    using OneShot = void (AudioSource::*)(std::shared_ptr<const AudioClip>);
    t.property("clip", &AudioSource::clip, &AudioSource::setClip)
        .property("playOnAwake", &AudioSource::playOnAwake, &AudioSource::setPlayOnAwake)
        .property("loop", &AudioSource::loop, &AudioSource::setLoop)
        .property("mute", &AudioSource::mute, &AudioSource::setMute)
        .property("volume", &AudioSource::volume, &AudioSource::setVolume)
        .property("pitch", &AudioSource::pitch, &AudioSource::setPitch)
        .property("spatialBlend", &AudioSource::spatialBlend, &AudioSource::setSpatialBlend)
        .property("minDistance", &AudioSource::minDistance, &AudioSource::setMinDistance)
        .property("maxDistance", &AudioSource::maxDistance, &AudioSource::setMaxDistance)
        .property("bus", &AudioSource::bus, &AudioSource::setBus)
        .readOnly("isPlaying", &AudioSource::isPlaying)
        .readOnly("time", &AudioSource::time)
        .method("play", &AudioSource::play)
        .method("stop", &AudioSource::stop)
        .method("pause", &AudioSource::pause)
        .method("unPause", &AudioSource::unPause)
        .method("playOneShot", static_cast<OneShot>(&AudioSource::playOneShot))
        .method("setClip", &AudioSource::setClip)
        .method("setVolume", &AudioSource::setVolume)
        .method("setPitch", &AudioSource::setPitch)
        .method("setLoop", &AudioSource::setLoop)
        .method("setMute", &AudioSource::setMute)
        .method("setEnabled", &Behaviour::setEnabled);
}

void AudioSource::setClip(std::shared_ptr<const AudioClip> clip) {
    if (clip == clip_) return;
    clip_ = std::move(clip);
    // Only the main voice is tied to clip_. One-shots hold their own clip and play on.
    if (main_.active) {
        main_ = Voice{};
    }
}

void AudioSource::setVolume(float v) { volume_ = mathf::clamp01(v); }
// A pitch of 0 is allowed: the position then stands still and the voice stays active until the
// pitch changes or the voice is cleared.
void AudioSource::setPitch(float v) { pitch_ = mathf::clamp(v, -3.0f, 3.0f); }
void AudioSource::setSpatialBlend(float v) { spatialBlend_ = mathf::clamp01(v); }

bool AudioSource::canPlay(const char* what) const {
    if (isActiveAndEnabled()) return true;
    Console::warning(std::string("Can not ") + what + " a disabled audio source ('" + sceneObject().path() + "')");
    return false;
}

void AudioSource::startVoice(Voice& v, std::shared_ptr<const AudioClip> clip, float volumeScale) {
    // Pitch below zero plays backwards, from the end.
    const double start = pitch_ < 0.0f ? std::nextafter(static_cast<double>(clip->length()), 0.0) : 0.0;
    // Backward play starts at the largest double below the length, because step() counts a
    // position equal to the length as ended. The start has to be computed before this line moves
    // the clip away.
    v = Voice{std::move(clip), start, volumeScale, Time::frameCount(), nextVoiceId++, true};
}

void AudioSource::play() {
    if (!clip_ || !canPlay("play")) return;
    paused_ = false;
    // The negated test turns away NaN as well as 0. With a length of 0, fmod in step() would give
    // a looping voice a NaN position.
    if (!(clip_->length() > 0.0f)) return;
    startVoice(main_, clip_, 1.0f);
    listInAudioSystem();
}

// Unlike play(), this leaves paused_ as it is, so a one-shot started on a paused source waits for
// unPause().
void AudioSource::playOneShot(std::shared_ptr<const AudioClip> clip, float volumeScale) {
    if (!clip) {
        Console::warning("PlayOneShot was called with a null audio clip on '" + sceneObject().path() + "'");
        return;
    }
    if (!canPlay("play") || !(clip->length() > 0.0f)) return;
    // The first free slot wins. With all slots busy the lowest start frame is replaced, and the
    // earlier slot on a tie: start frames 12, 9, 9, 15 and later ones pick index 1.
    Voice* slot = &oneShots_[0];
    for (Voice& v : oneShots_) {
        if (!v.active) {
            slot = &v;
            break;
        }
        if (v.startFrame < slot->startFrame) slot = &v;
    }
    // A negative scale becomes silence, but there is no upper limit, so a one-shot may be louder
    // than the source's volume.
    startVoice(*slot, std::move(clip), volumeScale < 0.0f ? 0.0f : volumeScale);
    listInAudioSystem();
}

void AudioSource::stop() {
    // listed_ stays set here; the AudioSystem clears it at the end of the frame, when advance()
    // finds nothing active.
    main_ = Voice{};
    for (Voice& v : oneShots_) v = Voice{};
    paused_ = false;
}

// The voices keep their positions, so unPause() resumes where they stood.
void AudioSource::pause() { paused_ = true; }

void AudioSource::unPause() {
    if (!paused_) return;
    paused_ = false;
    listInAudioSystem();
}

bool AudioSource::isPlaying() const {
    if (paused_) return false;
    if (main_.active) return true;
    for (const Voice& v : oneShots_)
        if (v.active) return true;
    return false;
}

void AudioSource::setTime(float seconds) {
    if (!clip_) return;
    // play() overwrites the position, so a time meant for a fresh start must be set after it.
    main_.position = mathf::clamp(seconds, 0.0f, clip_->length());
}

void AudioSource::onEnable() {
    if (playOnAwake_ && clip_) play();
}

void AudioSource::onDisable() {
    // A click on a button that changes the scene is heard to its end: the sounds that do not loop
    // play out beside the next scene instead of being cut with the old one.
    if (World* w = World::currentOrNull(); w && w->unloadingScenes() && !paused_) {
        AudioSystem& system = w->system<AudioSystem>();
        // The bus and global volumes are left out because the AudioSystem applies them to a tail
        // in every frame; here they would count twice.
        const float base = mute_ ? 0.0f : volume_;
        const Vector3 where = transform().position();
        auto keep = [&](const Voice& v, bool loop) {
            if (!v.active || loop || !v.clip) return;
            system.keepTail(AudioVoice{v.id, v.clip, v.position, base * v.volumeScale, pitch_, spatialBlend_, where,
                                       minDistance_, maxDistance_, false, true, bus_});
        };
        // A looping main voice is not kept, as it would have no end to play out to.
        keep(main_, loop_);
        for (const Voice& v : oneShots_) keep(v, false);
    }
    // Must come after the tails are handed over, since it empties the voices they are made from.
    stop();
}

void AudioSource::listInAudioSystem() {
    // A second entry in the list would advance the voices twice per frame.
    if (listed_) return;
    listed_ = true;
    World::current().system<AudioSystem>().sourceStarted(*this);
}

bool AudioSource::advance(float realDt, std::int64_t frame) {
    if (paused_) return false;
    const double delta = static_cast<double>(realDt) * pitch_;
    bool playing = false;
    // A voice started during this frame has heard none of it yet.
    if (main_.active && main_.startFrame != frame &&
        !step(main_.position, delta, main_.clip->length(), loop_))
        main_ = Voice{};
    playing = main_.active;
    for (Voice& v : oneShots_) {
        if (v.active && v.startFrame != frame && !step(v.position, delta, v.clip->length(), false)) v = Voice{};
        playing = playing || v.active;
    }
    return playing;
}

void AudioSource::collectVoices(std::vector<AudioVoice>& out, float globalVolume) const {
    if (paused_) return;
    // A muted source still sends its voices, at volume 0, so they keep their place. Volume 0.5,
    // global 0.8 and bus gain 0.5 make a base of 0.2; a one-shot scaled by 2 goes out at 0.4.
    const float base = mute_ ? 0.0f : volume_ * globalVolume * AudioMix::gainOf(bus_);
    const Vector3 where = transform().position();
    auto add = [&](const Voice& v, bool loop, bool oneShot) {
        out.push_back(AudioVoice{v.id, v.clip, v.position, base * v.volumeScale, pitch_, spatialBlend_, where,
                                 minDistance_, maxDistance_, loop, oneShot, bus_});
    };
    if (main_.active) add(main_, loop_, false);
    for (const Voice& v : oneShots_)
        if (v.active) add(v, false, true);
}

} // namespace engine
