#pragma once

#include "engine/data/Reflection.h"
#include "engine/scene/Behaviour.h"

namespace engine {

// The ears of the scene (usually on the camera): positional sounds are heard from the enabled
// listener enabled last. The global volume, the master volume of everything heard, belongs to
// the class: `AudioListener::setVolume(0)` mutes the game (the pause screen does).
class AudioListener : public Behaviour {
public:
    static void describe(TypeBuilder<AudioListener>&) {}

    static float volume() { return volume_; }
    // Clamped to 0..1.
    static void setVolume(float volume);

    void onEnable() override;
    void onDisable() override;

private:
    static inline float volume_ = 1.0f;
};

} // namespace engine
