/*
 * Turns a vehicle's speed and pedal into the pitch and volume of a looping clip. Each frame,
 * update() asks targetPitch and targetVolume where the sound should be heading and moves the
 * stored pitch and volume part of the way there. onEnable puts both back to idle and starts the
 * loop.
 */
#include "game/audio/EngineSound.h"

#include "engine/data/Reflection.h"
#include "engine/math/Mathf.h"
#include "engine/time/Time.h"
#include "game/shooter/Log.h"
#include "packages/vehicle/VehicleController.h"

#include <algorithm>
#include <cmath>

namespace game {

void EngineSound::describe(engine::TypeBuilder<EngineSound>& t) {
    t.field("vehicle", &EngineSound::vehicle)
        .field("audioSource", &EngineSound::audioSource)
        .field("idlePitch", &EngineSound::idlePitch)
        .field("topPitch", &EngineSound::topPitch)
        .field("throttlePitch", &EngineSound::throttlePitch)
        .field("idleVolume", &EngineSound::idleVolume)
        .field("fullVolume", &EngineSound::fullVolume)
        .field("gears", &EngineSound::gears)
        .field("response", &EngineSound::response)
        .state("pitch", &EngineSound::pitch)
        .state("volume", &EngineSound::volume);
}

namespace {

// Speed counts the same in both directions and is capped at 1; a top speed of zero or less gives 0
// instead of a division by zero.
float fractionOfTop(float speed, float topSpeed) {
    return topSpeed > 0.0f ? engine::mathf::clamp01(std::abs(speed) / topSpeed) : 0.0f;
}

} // namespace

float EngineSound::targetPitch(float speed, float throttle, float topSpeed) const {
    const float fraction = fractionOfTop(speed, topSpeed);
    // Half the climb is the speed itself, half the revs within the gear, which start again from
    // the bottom at each change up: the last gear at top speed is at topPitch.
    const int n = std::max(1, gears);
    // With the defaults, half of top speed gives 1.5 here: second gear, revs 0.5, pitch 0.8 + 1.2
    // * 0.5 * (0.5 + 0.5) = 1.4. Around the first change up, at a third of top speed, the pitch
    // falls from about 1.6 to 1.0.
    const float inGears = fraction * static_cast<float>(n);
    // At top speed `inGears` equals `n`; the cap keeps the last gear, so revs reach 1 instead of
    // dropping to 0.
    const int gear = std::min(n - 1, static_cast<int>(inGears));
    const float revs = inGears - static_cast<float>(gear);
    const float p = idlePitch + (topPitch - idlePitch) * 0.5f * (fraction + revs);
    // Added on top of the climb, so full throttle at top speed gives 2.3 with the defaults, above
    // topPitch.
    return p + throttlePitch * engine::mathf::clamp01(throttle);
}

float EngineSound::targetVolume(float speed, float throttle, float topSpeed) const {
    // The larger of the two counts, not their sum: full throttle at a standstill already gives
    // fullVolume, and coasting at half speed gives 0.35 + 0.45 * 0.5 = 0.575.
    const float load = std::max(fractionOfTop(speed, topSpeed), engine::mathf::clamp01(throttle));
    return idleVolume + (fullVolume - idleVolume) * load;
}

void EngineSound::onEnable() {
    engine::AudioSource* source = audioSource.get();
    if (!source) return;
    pitch = idlePitch;
    volume = idleVolume;
    source->setLoop(true);
    source->setPitch(pitch);
    source->setVolume(volume);
    // A source woken after this component plays its clip on its own enabling (playOnAwake).
    if (source->isActiveAndEnabled() && !source->isPlaying()) source->play();
}

void EngineSound::update() {
    const packages::VehicleController* car = vehicle.get();
    engine::AudioSource* source = audioSource.get();
    if (!car || !source) {
        Log::ReferenceError(*this);
        return;
    }
    // While reversing, the brake is the pedal that pushes the vehicle, and reverseSpeed takes the
    // place of topSpeed so that the pitch still runs through the full range.
    const float pushing = car->isReversing() ? car->brake() : car->throttle();
    const float topSpeed = car->isReversing() ? car->reverseSpeed : car->topSpeed;
    // The exponential makes the approach to a steady target independent of frame rate. With a
    // response of 6, a frame of 0.1 s closes about 45% of the gap, and two frames of 0.05 s close
    // the same share; a frame of zero length changes nothing.
    const float follow = 1.0f - std::exp(-response * engine::Time::deltaTime());
    pitch += (targetPitch(car->speed(), pushing, topSpeed) - pitch) * follow;
    volume += (targetVolume(car->speed(), pushing, topSpeed) - volume) * follow;
    source->setPitch(pitch);
    source->setVolume(volume);
}

} // namespace game
