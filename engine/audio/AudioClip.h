#pragma once

#include "engine/core/Object.h"

#include "engine/data/YamlNode.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace engine {

class LoadContext;

// A sound asset, shared by reference and never changed once loaded. Its samples come from a
// 16-bit PCM WAV file (mono or stereo), from a generated sine tone, or there are none (a clip
// declared with only a length: timing without sound). Declared clips live in
// assets/audio/*.yaml:
//
//   length: 0.25                         # seconds, required
//   tone: { frequency: 880, volume: 0.5 } # optional: a sine tone (volume 0..1, default 1)
//   name: Click                          # optional: the file name without extension otherwise
//   notes:                               # optional, instead of a tone: sounds mixed at set times
//     - { at: 0, length: 0.05, wave: noise, volume: 0.6, decay: 60, lowpass: 3000 }
//     - { at: 0.05, length: 0.3, wave: sine, frequency: 1320, volume: 0.4, decay: 8 }
//
// A note's wave is sine (default), square, triangle or noise (a fixed pseudo-random sequence, so
// the clip is the same on every load); `decay` fades it as e^(-decay * t); `lowpass` (hertz)
// softens it. Every note starts and ends with a 2 ms ramp so it never clicks.
class AudioClip final : public Object {
public:
    static constexpr int toneSampleRate = 44100;

    // `length` seconds of silence.
    static std::shared_ptr<AudioClip> silent(std::string name, float length);
    // A sine tone of `frequency` hertz at `volume` (0..1), mono.
    static std::shared_ptr<AudioClip> tone(std::string name, float length, float frequency, float volume);
    // One sound of a synthesized clip.
    struct Note {
        enum class Wave { Sine, Square, Triangle, Noise };
        float at = 0.0f;     // seconds from the clip's start
        float length = 0.0f; // seconds
        Wave wave = Wave::Sine;
        float frequency = 440.0f; // hertz (unused by noise)
        float volume = 1.0f;      // 0..1
        float decay = 0.0f;       // per second
        float lowpass = 0.0f;     // hertz; 0: none
    };
    // Mono samples mixed from `notes` (clamped to -1..1), `length` seconds long.
    static std::shared_ptr<AudioClip> synthesized(std::string name, float length, const std::vector<Note>& notes);
    // A clip from the bytes of a WAV file; nullptr with `error` set when they are not 16-bit PCM.
    static std::shared_ptr<AudioClip> fromWav(std::span<const std::uint8_t> bytes, std::string name,
                                              std::string& error);
    static std::shared_ptr<AudioClip> fromWavFile(const std::filesystem::path& file, std::string& error);
    // A declared clip; problems are reported to `ctx` (with line and column) and give nullptr.
    static std::shared_ptr<AudioClip> fromYaml(const YamlNode& root, std::string defaultName, LoadContext& ctx);

    // Seconds.
    float length() const { return length_; }
    // Sample frames per second.
    int frequency() const { return sampleRate_; }
    int channels() const { return channels_; }
    std::int64_t frameCount() const { return frames_; }
    // Whether the clip makes any sound (WAV samples or a tone).
    bool hasSamples() const { return !samples_.empty() || toneVolume_ > 0.0f; }
    // Interleaved samples in -1..1 read from a WAV file; empty for tones and silent clips.
    std::span<const float> samples() const { return samples_; }
    // One sample in -1..1 (0 outside the clip), whatever the clip is made of.
    float sample(std::int64_t frame, int channel) const;
    float toneFrequency() const { return toneFrequency_; }
    float toneVolume() const { return toneVolume_; }

    // Where the clip was loaded from, under assets/ (empty for clips made in code).
    const std::string& assetPath() const { return assetPath_; }
    void setAssetPath(std::string path) { assetPath_ = std::move(path); }

private:
    AudioClip() = default;

    float length_ = 0.0f;
    int sampleRate_ = toneSampleRate;
    int channels_ = 1;
    std::int64_t frames_ = 0;
    std::vector<float> samples_;
    float toneFrequency_ = 0.0f;
    float toneVolume_ = 0.0f;
    std::string assetPath_;
};

} // namespace engine
