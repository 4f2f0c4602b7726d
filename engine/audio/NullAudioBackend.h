#pragma once

#include "engine/audio/AudioBackend.h"

#include <cstddef>
#include <cstdint>

namespace engine {

// The headless backend: nothing is heard. It keeps how many voices it was last given, for
// diagnostics and tests.
class NullAudioBackend final : public AudioBackend {
public:
    const char* name() const override { return "null"; }
    void submit(std::span<const AudioVoice> voices, const AudioListenerState&) override {
        lastVoiceCount_ = voices.size();
        ++submissions_;
    }
    std::size_t lastVoiceCount() const { return lastVoiceCount_; }
    std::int64_t submissions() const { return submissions_; }

private:
    std::size_t lastVoiceCount_ = 0;
    std::int64_t submissions_ = 0;
};

} // namespace engine
