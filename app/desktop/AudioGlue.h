#pragma once

#include <memory>
#include <string>

namespace engine {
class World;
}

namespace app {

class AudioMixer;

// The world's sounds through SDL's audio device: the mixer becomes the backend of the world's
// audio module, which hands it the playing voices (their clip samples or generated tones, at a
// volume that already holds the global volume) once a frame; SDL's audio thread pulls the mix.
class AudioGlue {
public:
    AudioGlue();
    ~AudioGlue();
    AudioGlue(const AudioGlue&) = delete;
    AudioGlue& operator=(const AudioGlue&) = delete;

    // Opens the default output device; false with `error` set when there is none (the game then
    // plays silently).
    bool open(std::string& error);
    // Makes the mixer the backend of `world`'s audio (a new world gets it at its first frame).
    void attach(engine::World& world);
    AudioMixer& mixer() { return *mixer_; }

private:
    std::shared_ptr<AudioMixer> mixer_;
    unsigned device_ = 0;
};

} // namespace app
