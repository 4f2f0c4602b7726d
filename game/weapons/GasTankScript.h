#pragma once

#include <memory>

#include "engine/core/Ref.h"
#include "engine/scene/Behaviour.h"
#include "engine/time/Routine.h"

namespace engine {
class AudioSource;
class Light;
class ObjectTemplate;
class ParticleSystem;
struct Collision;
template <class T>
class TypeBuilder;
} // namespace engine

namespace game {

// A gas tank on a rigid body: hit, it spins and thrusts away on a burning leak with a rising hiss,
// then bursts after its fuse (0.05 seconds when a blast set it off).
class GasTankScript : public engine::Behaviour {
public:
    float randomRotationValue = 0.0f;
    float randomValue = 0.0f;
    bool routineStarted = false;
    bool isHit = false;             // set from outside; acted on in the next frame
    std::shared_ptr<const engine::ObjectTemplate> explosionTemplate, destroyedGasTankTemplate;
    float explosionTimer = 0.0f;    // seconds from the hit to the burst
    float rotationSpeed = 0.0f;
    float maxRotationSpeed = 0.0f;
    float moveSpeed = 0.0f;
    float audioPitchIncrease = 0.5f;
    float explosionRadius = 0.0f;
    float explosionForce = 4000.0f; // x 50 in the push
    engine::Ref<engine::Light> lightObject;
    engine::Ref<engine::ParticleSystem> flameParticles, smokeParticles;
    engine::Ref<engine::AudioSource> flameSound, impactSound;
    bool audioHasPlayed = false;

    static void describe(engine::TypeBuilder<GasTankScript>& t);

    // Once before the first frame: the light dark, a random spin.
    void start() override;
    // Every frame while hit: spin, thrust, burn, hiss, and the fuse lit once.
    void update() override;
    void onCollisionEnter(const engine::Collision& collision) override;

private:
    engine::Routine Explode();
};

} // namespace game
