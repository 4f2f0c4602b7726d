// A sound file (audio/**/*.wav): any bytes are read as 16-bit PCM or refused with a reason, and a
// read clip holds exactly its frames of samples, each in -1..1.
#include "fuzz/FuzzSupport.h"

#include "engine/audio/AudioClip.h"

#include <cmath>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string error;
    auto clip = engine::AudioClip::fromWav({data, size}, "Fuzz", error);
    if (!clip) {
        if (error.empty()) __builtin_trap(); // refused without a reason
        return 0;
    }
    if (clip->frameCount() <= 0 || (clip->channels() != 1 && clip->channels() != 2) ||
        clip->samples().size() != static_cast<std::size_t>(clip->frameCount()) * static_cast<std::size_t>(clip->channels()) ||
        !(clip->length() > 0.0f && std::isfinite(clip->length())))
        __builtin_trap();
    for (const float s : clip->samples())
        if (!(s >= -1.0f && s <= 1.0f)) __builtin_trap();
    return 0;
}
