#pragma once

#include <memory>
#include <string>

namespace engine {
class World;
}

namespace app {

// The world's sounds through SDL's audio device: a mixer fed once a frame with the voices the
// audio module says are playing (their clip samples or generated tones, at their volume, which
// already holds the global volume), mixed on SDL's audio thread.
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

    struct Mixer;

private:
    std::shared_ptr<Mixer> mixer_;
    unsigned device_ = 0;
};

} // namespace app
