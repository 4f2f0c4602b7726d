#pragma once

#include "engine/data/EnumMember.h"

#include <array>
#include <cstdint>
#include <span>

namespace engine {

// The mix's groups. Every source plays into Music or Effects (authored as `bus`); Master scales
// both. Their volumes are the player's (the settings screen sets them) and are heard on top of each
// source's own volume and the global volume (which the pause screen mutes).
enum class AudioBus : std::uint8_t { Master, Music, Effects };

inline constexpr int audioBusCount = 3;

inline std::span<const EnumMember<AudioBus>> enumMembers(AudioBus) {
    static constexpr EnumMember<AudioBus> m[] = {
        {"Master", AudioBus::Master}, {"Music", AudioBus::Music}, {"Effects", AudioBus::Effects}};
    return m;
}

// The bus volumes, class-wide: they outlive scene changes, and a new world starts them at 1.
class AudioMix {
public:
    // Clamped to 0..1; a bus out of range is ignored.
    static void setBusVolume(AudioBus bus, float gain);
    static float busVolume(AudioBus bus);
    // What a source on `bus` is heard at: its bus's volume times the master volume (a source on
    // Master hears the master volume once).
    static float gainOf(AudioBus bus);
    static void reset();

private:
    static inline std::array<float, audioBusCount> volumes_{1.0f, 1.0f, 1.0f};
};

} // namespace engine
