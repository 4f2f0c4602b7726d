#pragma once

#include "engine/audio/AudioBus.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

#include <cstdint>
#include <memory>
#include <span>

namespace engine {

class AudioClip;

// One sound being heard, as the game's clock has it at the end of a frame.
struct AudioVoice {
    std::uint64_t id = 0; // the same from a playback's start to its end; a restart gets a new one
    std::shared_ptr<const AudioClip> clip;
    double position = 0.0;     // seconds into the clip
    float volume = 1.0f;       // source volume x one-shot scale x bus and master volumes x global volume; 0 while muted
    float pitch = 1.0f;        // playback speed (and pitch) factor
    float spatialBlend = 0.0f; // 0: heard the same everywhere; 1: fully placed at worldPosition
    Vector3 worldPosition;
    float minDistance = 1.0f;  // full volume within this distance of the listener (positional part)
    float maxDistance = 500.0f; // no further attenuation beyond this distance
    bool loop = false;
    bool oneShot = false;
    AudioBus bus = AudioBus::Effects; // already applied to `volume`; for metering the mix per bus
};

// Where the sound is heard from.
struct AudioListenerState {
    Vector3 position;
    Quaternion rotation;
    float volume = 1.0f; // the global volume (already applied to every voice's volume)
};

// What turns the playing voices into sound. The AudioSystem keeps time itself (real time x
// pitch) and, once per frame after the sources have advanced, hands the backend every voice that
// is playing (paused ones are left out). A mixing backend keeps its own read position per voice
// id, follows `position` when it drifts, and drops ids that no longer appear.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual const char* name() const = 0;
    virtual void submit(std::span<const AudioVoice> voices, const AudioListenerState& listener) = 0;
};

} // namespace engine
