#pragma once

namespace engine {
template <class T>
class TypeBuilder;
} // namespace engine

namespace game {

// How a one-shot sound is played. A value, copied wherever it goes; animation callbacks author it.
struct AudioSettings {
    bool automaticCleanup = true;  // destroy the temporary sound object when the sound has finished
    float volume = 1.0f;           // of the temporary source, 0..1
    float spatialBlend = 0.0f;     // 0: plain two-dimensional sound, 1: fully positional

    AudioSettings() = default;
    AudioSettings(float volume, float spatialBlend, bool automaticCleanup)
        : automaticCleanup(automaticCleanup), volume(volume), spatialBlend(spatialBlend) {}

    bool AutomaticCleanup() const { return automaticCleanup; }
    float Volume() const { return volume; }
    float SpatialBlend() const { return spatialBlend; }

    static void describe(engine::TypeBuilder<AudioSettings>& t);
};

} // namespace game
