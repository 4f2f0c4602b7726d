#pragma once

#include "engine/audio/AudioSource.h"
#include "engine/core/Ref.h"
#include "engine/data/Describe.h"
#include "engine/scene/Behaviour.h"

namespace packages {
class VehicleController;
}

namespace game {

// The note of a vehicle's engine: a looping idle clip whose pitch climbs through the gears with the
// vehicle's speed (dropping back at each change up) and rises further with the throttle, and whose
// volume swells with speed and throttle. It follows smoothly, `response` per second, and falls
// silent with the vehicle (an inactive vehicle disables its source).
class EngineSound : public engine::Behaviour {
public:
    engine::Ref<packages::VehicleController> vehicle;
    engine::Ref<engine::AudioSource> audioSource;
    float idlePitch = 0.8f;     // at a standstill
    float topPitch = 2.0f;      // at the vehicle's top speed, top gear
    float throttlePitch = 0.3f; // added at full throttle (or full brake while backing up)
    float idleVolume = 0.35f;
    float fullVolume = 0.8f;
    int gears = 3;
    float response = 6.0f;
    float pitch = 0.0f;  // as heard now
    float volume = 0.0f;

    void onEnable() override;
    void update() override;
    // The pitch and volume the engine heads for at `speed` (units per second, either way) and
    // `throttle` (0..1), for a vehicle whose top speed is `topSpeed`.
    float targetPitch(float speed, float throttle, float topSpeed) const;
    float targetVolume(float speed, float throttle, float topSpeed) const;

    static void describe(engine::TypeBuilder<EngineSound>& t);
};

} // namespace game
