#pragma once

#include "engine/audio/AudioBackend.h"

#include <array>
#include <cstdint>
#include <cmath>
#include <memory>
#include <mutex>
#include <span>
#include <vector>

namespace app {

// Mixes the playing voices into interleaved stereo floats. The game's thread hands it the voices
// once a frame (submit); the audio device's thread pulls samples (mix). Each voice keeps its own
// read position, following the game's clock when the two drift apart by more than a tenth of a
// second, and goes when the game stops handing it over.
class AudioMixer final : public engine::AudioBackend {
public:
    explicit AudioMixer(int outputRate = 48000) : outputRate_(outputRate) {}

    const char* name() const override { return "sdl2"; }
    void submit(std::span<const engine::AudioVoice> voices, const engine::AudioListenerState& listener) override;
    // Fills `frames` stereo frames (2 x frames floats), through the limiter.
    void mix(float* out, int frames);

    // The output's limiter: samples up to the knee pass as they are, louder ones bend toward the
    // ceiling, never past it (headroom for the interface sounds that land on one another).
    static constexpr float limiterKnee = 0.7f;
    static constexpr float limiterCeiling = 0.95f;
    static float limit(float sample);

    // What has been mixed since the last reset: per bus before the limiter (Music, Effects), and
    // for Master the output itself. Peak and RMS are over both channels' samples.
    struct Meter {
        float peak = 0.0f;
        double sumOfSquares = 0.0;
        std::uint64_t samples = 0;
        float rms() const { return samples ? static_cast<float>(std::sqrt(sumOfSquares / samples)) : 0.0f; }
    };
    Meter meter(engine::AudioBus bus);
    void resetMeters();

    void setOutputRate(int rate) { outputRate_ = rate; }
    int outputRate() const { return outputRate_; }
    std::size_t voiceCount();

private:
    struct Voice {
        std::uint64_t id = 0;
        std::shared_ptr<const engine::AudioClip> clip;
        double frame = 0.0; // read position in the clip's frames
        float left = 1.0f, right = 1.0f;
        float pitch = 1.0f;
        engine::AudioBus bus = engine::AudioBus::Effects;
        bool loop = false;
        bool seen = false;
    };

    int outputRate_;
    std::mutex mutex_;
    std::vector<Voice> voices_; // shared with the audio thread, under the mutex
    std::array<std::vector<float>, engine::audioBusCount> busMix_; // the audio thread's scratch, per bus
    std::array<Meter, engine::audioBusCount> meters_;
};

} // namespace app
