/*
 * Gathers the voices heard in a frame and submits them to the backend. Listed sources advance
 * their own voices, while tails, whose sources are gone, are moved along here. Both end up in
 * voices_, which endOfFrame() rebuilds from nothing each time.
 */
#include "engine/audio/AudioSystem.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"

namespace engine {

AudioSystem::AudioSystem() : backend_(std::make_shared<NullAudioBackend>()) {}

AudioSystem::~AudioSystem() {
    // Sources that outlive the world's systems (during its teardown) must not think they are listed.
    for (const Ref<AudioSource>& r : playing_)
        if (AudioSource* s = r.get()) s->listed_ = false;
}

void AudioSystem::setBackend(std::shared_ptr<AudioBackend> backend) {
    // A null backend is replaced by the silent one, so endOfFrame() can submit without a check.
    backend_ = backend ? std::move(backend) : std::make_shared<NullAudioBackend>();
}

void AudioSystem::sourceStarted(AudioSource& source) { playing_.emplace_back(source); }

void AudioSystem::keepTail(const AudioVoice& voice) {
    // A clip without samples (timing only) has nothing left to be heard.
    if (voice.clip && voice.clip->hasSamples() && voice.clip->length() > 0.0f) tails_.push_back(voice);
}

void AudioSystem::listenerEnabled(AudioListener& listener) { listener_ = Ref<AudioListener>(listener); }

void AudioSystem::listenerDisabled(AudioListener& listener) {
    // When another listener has been enabled since, disabling the older one must not remove it.
    if (listener_.get() == &listener) listener_.reset();
}

void AudioSystem::endOfFrame() {
    const float realDt = Time::unscaledDeltaTime();
    const std::int64_t frame = Time::frameCount();
    const float globalVolume = AudioListener::volume();
    voices_.clear();
    for (std::size_t i = 0; i < playing_.size();) {
        AudioSource* s = playing_[i].get();
        if (s && s->advance(realDt, frame)) {
            s->collectVoices(voices_, globalVolume);
            ++i;
            continue;
        }
        if (s) s->listed_ = false;
        // The last entry fills the gap and i stays put, so the moved entry still gets its turn
        // this frame. Destroyed sources leave the list here too.
        playing_[i] = playing_.back();
        playing_.pop_back();
    }
    for (std::size_t i = 0; i < tails_.size();) {
        AudioVoice& t = tails_[i];
        t.position += static_cast<double>(realDt) * t.pitch;
        if (t.position < 0.0 || t.position >= t.clip->length()) {
            tails_[i] = tails_.back();
            tails_.pop_back();
            continue;
        }
        // The volumes go onto a copy. Scaling the tail itself would compound: 0.5 at global 0.5 is
        // 0.25 in every frame, not 0.125 in the next.
        AudioVoice heard = t;
        heard.volume *= globalVolume * AudioMix::gainOf(t.bus);
        voices_.push_back(heard);
        ++i;
    }
    AudioListenerState listener;
    listener.volume = globalVolume;
    if (AudioListener* l = listener_.get()) {
        listener.position = l->transform().position();
        listener.rotation = l->transform().rotation();
    }
    backend_->submit(voices_, listener);
}

} // namespace engine
