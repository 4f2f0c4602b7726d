/*
 * Joins the game's audio to an SDL output device through one shared mixer: attach makes it a
 * world's backend, and SDL's audio thread draws samples from it through pull. device_ stays 0
 * until open succeeds, and while it is 0 attach and the destructor do nothing, so open has to come
 * first.
 */
#include "app/desktop/AudioGlue.h"

#include "app/desktop/AudioMixer.h"
#include "engine/audio/AudioSystem.h"
#include "engine/scene/World.h"

#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace app {

namespace {

// Whether there is anything to play to: a sound server or a sound card. Asking SDL without
// either fills standard error with the sound library's complaints.
bool soundOutputExists() {
    if (std::getenv("SDL_AUDIODRIVER") || std::getenv("PULSE_SERVER")) return true;
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR")) {
        const std::filesystem::path dir(runtime);
        if (std::filesystem::exists(dir / "pulse/native") || std::filesystem::exists(dir / "pipewire-0")) return true;
    }
    std::ifstream cards("/proc/asound/cards");
    std::string first;
    // Without a card the kernel's list opens with a "no soundcards" line; a missing or empty list
    // counts as none too.
    return cards && std::getline(cards, first) && first.find("no soundcards") == std::string::npos;
}

void pull(void* mixer, Uint8* stream, int bytes) {
    // SDL gives the size in bytes and a stereo float frame takes 8, so 8192 bytes ask for 1024
    // frames.
    static_cast<AudioMixer*>(mixer)->mix(reinterpret_cast<float*>(stream), bytes / static_cast<int>(2 * sizeof(float)));
}

} // namespace

AudioGlue::AudioGlue() : mixer_(std::make_shared<AudioMixer>()) {}

AudioGlue::~AudioGlue() {
    if (!device_) return;
    SDL_CloseAudioDevice(device_); // the audio thread stops before the mixer can go
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool AudioGlue::open(std::string& error) {
    if (!soundOutputExists()) {
        error = "no sound card or sound server";
        return false;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = SDL_GetError();
        return false;
    }
    SDL_AudioSpec want{}, have{};
    want.freq = 48000;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = &pull;
    want.userdata = mixer_.get();
    // Only the rate may differ from the request; SDL converts the rest, so pull can rely on stereo
    // floats.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (!device_) {
        error = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    // A device opens paused, so the mixer learns the real rate before the first callback can run.
    mixer_->setOutputRate(have.freq);
    SDL_PauseAudioDevice(device_, 0);
    return true;
}

void AudioGlue::attach(engine::World& world) {
    if (!device_) return;
    engine::AudioSystem& audio = world.system<engine::AudioSystem>();
    if (&audio.backend() != mixer_.get()) audio.setBackend(mixer_);
}

} // namespace app
