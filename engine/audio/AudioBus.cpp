/*
 * Holds one gain per bus, kept within 0..1, and combines them into what a source is heard at. A
 * bus out of range is ignored when set and reads as 0.
 */
#include "engine/audio/AudioBus.h"

#include "engine/math/Mathf.h"

namespace engine {

namespace {

bool valid(AudioBus bus) { return static_cast<int>(bus) < audioBusCount; }

} // namespace

void AudioMix::setBusVolume(AudioBus bus, float gain) {
    if (!valid(bus)) return;
    volumes_[static_cast<int>(bus)] = gain == gain ? mathf::clamp01(gain) : 0.0f; // NaN mutes
}

float AudioMix::busVolume(AudioBus bus) { return valid(bus) ? volumes_[static_cast<int>(bus)] : 0.0f; }

float AudioMix::gainOf(AudioBus bus) {
    const float master = volumes_[static_cast<int>(AudioBus::Master)];
    // Music at 0.5 under a master of 0.5 gives 0.25.
    return bus == AudioBus::Master ? master : busVolume(bus) * master;
}

void AudioMix::reset() { volumes_ = {1.0f, 1.0f, 1.0f}; }

} // namespace engine
