#include "app/desktop/AudioGlue.h"

#include "engine/scene/World.h"

#include <SDL.h>

#if __has_include("engine/audio/AudioSystem.h")
#define RIDGELINE_HAS_AUDIO 1
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#endif

#include <algorithm>
#include <cmath>
#include <mutex>
#include <vector>

namespace app {

#if RIDGELINE_HAS_AUDIO

struct AudioGlue::Mixer final : engine::AudioBackend {
    struct Voice {
        std::uint64_t id = 0;
        std::shared_ptr<const engine::AudioClip> clip;
        double frame = 0.0; // read position in the clip's frames
        float left = 1.0f, right = 1.0f;
        float pitch = 1.0f;
        bool loop = false;
        bool seen = false;
    };

    int outputRate = 48000;
    std::mutex mutex;
    std::vector<Voice> voices;  // shared with the audio thread, under the mutex
    std::vector<Voice> scratch; // main thread only

    const char* name() const override { return "sdl2"; }

    // Main thread, once a frame: the playing voices as the game's clock has them.
    void submit(std::span<const engine::AudioVoice> playing, const engine::AudioListenerState& listener) override {
        std::lock_guard lock(mutex);
        for (Voice& v : voices) v.seen = false;
        const engine::Vector3 right = listener.rotation * engine::Vector3::right();
        for (const engine::AudioVoice& in : playing) {
            if (!in.clip || !in.clip->hasSamples()) continue;
            auto it = std::find_if(voices.begin(), voices.end(), [&](const Voice& v) { return v.id == in.id; });
            if (it == voices.end()) {
                voices.push_back({});
                it = voices.end() - 1;
                it->id = in.id;
                it->clip = in.clip;
                it->frame = in.position * in.clip->frequency();
            }
            Voice& v = *it;
            v.seen = true;
            v.pitch = std::max(0.01f, in.pitch);
            v.loop = in.loop;
            // Follow the game's clock when the mix has drifted from it by more than a tenth of a second.
            const double expected = in.position * in.clip->frequency();
            if (std::abs(v.frame - expected) > 0.1 * in.clip->frequency()) v.frame = expected;
            // Placed sounds fade with distance (inverse rolloff) and pan toward their side.
            float gain = in.volume, pan = 0.0f;
            if (in.spatialBlend > 0.0f) {
                const engine::Vector3 to = in.worldPosition - listener.position;
                const float d = std::clamp(to.magnitude(), in.minDistance, std::max(in.minDistance, in.maxDistance));
                const float rolloff = in.minDistance / std::max(d, 1e-3f);
                gain *= 1.0f + (rolloff - 1.0f) * in.spatialBlend;
                if (d > 1e-3f) pan = engine::Vector3::dot(to / to.magnitude(), right) * in.spatialBlend;
            }
            v.left = gain * std::min(1.0f, 1.0f - pan);
            v.right = gain * std::min(1.0f, 1.0f + pan);
        }
        voices.erase(std::remove_if(voices.begin(), voices.end(), [](const Voice& v) { return !v.seen; }), voices.end());
    }

    // Audio thread: adds every voice into interleaved stereo floats.
    void mix(float* out, int frames) {
        std::fill(out, out + frames * 2, 0.0f);
        std::unique_lock lock(mutex, std::try_to_lock);
        if (!lock.owns_lock()) return; // the main thread is updating: a moment of silence beats a stall
        for (Voice& v : voices) {
            const engine::AudioClip& clip = *v.clip;
            const double step = static_cast<double>(clip.frequency()) * v.pitch / outputRate;
            const std::int64_t length = clip.frameCount();
            const bool stereo = clip.channels() > 1;
            for (int i = 0; i < frames; ++i) {
                if (length > 0 && v.frame >= static_cast<double>(length)) {
                    if (!v.loop) break;
                    v.frame = std::fmod(v.frame, static_cast<double>(length));
                }
                const auto f = static_cast<std::int64_t>(v.frame);
                const float l = clip.sample(f, 0);
                const float r = stereo ? clip.sample(f, 1) : l;
                out[i * 2] += l * v.left;
                out[i * 2 + 1] += r * v.right;
                v.frame += step;
            }
        }
        for (int i = 0; i < frames * 2; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
    }

    static void callback(void* self, Uint8* stream, int bytes) {
        static_cast<Mixer*>(self)->mix(reinterpret_cast<float*>(stream), bytes / static_cast<int>(2 * sizeof(float)));
    }
};

AudioGlue::AudioGlue() : mixer_(std::make_shared<Mixer>()) {}

AudioGlue::~AudioGlue() {
    if (device_) SDL_CloseAudioDevice(device_);
    if (SDL_WasInit(SDL_INIT_AUDIO)) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool AudioGlue::open(std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = SDL_GetError();
        return false;
    }
    SDL_AudioSpec want{}, have{};
    want.freq = 48000;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = &Mixer::callback;
    want.userdata = mixer_.get();
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (!device_) {
        error = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    mixer_->outputRate = have.freq;
    SDL_PauseAudioDevice(device_, 0);
    return true;
}

void AudioGlue::attach(engine::World& world) {
    if (!device_) return;
    engine::AudioSystem& audio = world.system<engine::AudioSystem>();
    if (&audio.backend() != mixer_.get()) audio.setBackend(mixer_);
}

#else

struct AudioGlue::Mixer {};
AudioGlue::AudioGlue() = default;
AudioGlue::~AudioGlue() = default;
bool AudioGlue::open(std::string& error) {
    error = "this build has no audio module";
    return false;
}
void AudioGlue::attach(engine::World&) {}

#endif

} // namespace app
