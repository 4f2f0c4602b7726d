#include "app/desktop/AudioMixer.h"

#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <cmath>

namespace app {

void AudioMixer::submit(std::span<const engine::AudioVoice> playing, const engine::AudioListenerState& listener) {
    std::lock_guard lock(mutex_);
    for (Voice& v : voices_) v.seen = false;
    const engine::Vector3 right = listener.rotation * engine::Vector3::right();
    for (const engine::AudioVoice& in : playing) {
        if (!in.clip || !in.clip->hasSamples()) continue;
        auto it = std::find_if(voices_.begin(), voices_.end(), [&](const Voice& v) { return v.id == in.id; });
        const double expected = in.position * in.clip->frequency();
        if (it == voices_.end()) {
            Voice fresh;
            fresh.id = in.id;
            fresh.clip = in.clip;
            fresh.frame = expected;
            voices_.push_back(std::move(fresh));
            it = voices_.end() - 1;
        }
        Voice& v = *it;
        v.seen = true;
        v.pitch = std::max(0.01f, in.pitch);
        v.bus = in.bus;
        v.loop = in.loop;
        if (std::abs(v.frame - expected) > 0.1 * in.clip->frequency()) v.frame = expected;
        // Placed sounds fade with distance (inverse rolloff past minDistance) and lean to their side.
        float gain = std::max(0.0f, in.volume), pan = 0.0f;
        if (in.spatialBlend > 0.0f) {
            const engine::Vector3 to = in.worldPosition - listener.position;
            const float distance = to.magnitude();
            const float d = std::clamp(distance, in.minDistance, std::max(in.minDistance, in.maxDistance));
            const float rolloff = in.minDistance / std::max(d, 1e-3f);
            gain *= 1.0f + (rolloff - 1.0f) * in.spatialBlend;
            if (distance > 1e-3f) pan = engine::Vector3::dot(to / distance, right) * in.spatialBlend;
        }
        v.left = gain * std::min(1.0f, 1.0f - pan);
        v.right = gain * std::min(1.0f, 1.0f + pan);
    }
    voices_.erase(std::remove_if(voices_.begin(), voices_.end(), [](const Voice& v) { return !v.seen; }), voices_.end());
}

float AudioMixer::limit(float sample) {
    // Below the knee the mix passes untouched; above it the excess is bent smoothly (tanh, slope 1
    // at the knee) toward the ceiling, so sounds that pile up get louder ever more slowly and
    // never reach full scale, instead of being cut flat at it.
    const float magnitude = std::abs(sample);
    if (magnitude <= limiterKnee) return sample;
    const float room = limiterCeiling - limiterKnee;
    const float bent = limiterKnee + room * std::tanh((magnitude - limiterKnee) / room);
    return std::copysign(bent, sample);
}

namespace {

void measure(AudioMixer::Meter& meter, const float* samples, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        const float s = samples[i];
        meter.peak = std::max(meter.peak, std::abs(s));
        meter.sumOfSquares += static_cast<double>(s) * s;
    }
    meter.samples += count;
}

} // namespace

void AudioMixer::mix(float* out, int frames) {
    const std::size_t count = static_cast<std::size_t>(frames) * 2;
    std::fill(out, out + count, 0.0f);
    std::unique_lock lock(mutex_, std::try_to_lock);
    if (!lock.owns_lock()) return; // the game is handing over voices: a moment of silence beats a stall
    for (std::vector<float>& bus : busMix_) {
        if (bus.size() < count) bus.resize(count); // grows once, to the device's block
        std::fill(bus.begin(), bus.begin() + static_cast<std::ptrdiff_t>(count), 0.0f);
    }
    for (Voice& v : voices_) {
        const engine::AudioClip& clip = *v.clip;
        float* into = busMix_[static_cast<std::size_t>(v.bus) % busMix_.size()].data();
        const double step = static_cast<double>(clip.frequency()) * v.pitch / outputRate_;
        const auto length = static_cast<double>(clip.frameCount());
        const bool stereo = clip.channels() > 1;
        for (int i = 0; i < frames; ++i) {
            if (length > 0 && v.frame >= length) {
                if (!v.loop) break;
                v.frame = std::fmod(v.frame, length);
            }
            // Between two of the clip's frames (the next one round the loop at its end): a straight
            // line, so a clip at another rate than the output's is not heard in steps.
            const auto f = static_cast<std::int64_t>(v.frame);
            const auto g = v.loop && f + 1 >= clip.frameCount() ? 0 : f + 1;
            const float w = static_cast<float>(v.frame - static_cast<double>(f));
            const float l = clip.sample(f, 0) + (clip.sample(g, 0) - clip.sample(f, 0)) * w;
            const float r = stereo ? clip.sample(f, 1) + (clip.sample(g, 1) - clip.sample(f, 1)) * w : l;
            into[i * 2] += l * v.left;
            into[i * 2 + 1] += r * v.right;
            v.frame += step;
        }
    }
    for (std::size_t b = 0; b < busMix_.size(); ++b) {
        const float* bus = busMix_[b].data();
        if (b != static_cast<std::size_t>(engine::AudioBus::Master)) measure(meters_[b], bus, count);
        for (std::size_t i = 0; i < count; ++i) out[i] += bus[i];
    }
    for (std::size_t i = 0; i < count; ++i) out[i] = limit(out[i]);
    measure(meters_[static_cast<std::size_t>(engine::AudioBus::Master)], out, count);
}

AudioMixer::Meter AudioMixer::meter(engine::AudioBus bus) {
    std::lock_guard lock(mutex_);
    return meters_[static_cast<std::size_t>(bus) % meters_.size()];
}

void AudioMixer::resetMeters() {
    std::lock_guard lock(mutex_);
    meters_ = {};
}

std::size_t AudioMixer::voiceCount() {
    std::lock_guard lock(mutex_);
    return voices_.size();
}

} // namespace app
