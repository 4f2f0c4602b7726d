#pragma once

#include "engine/data/Describe.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Behaviour.h"

#include <cstdint>
#include <random>
#include <vector>

namespace engine {

// Simple particles on the CPU: emitted from the object's position into a cone around its +z
// axis, moving in a straight line (pulled down by `gravityModifier` x 9.81), living
// `startLifetime` seconds of scaled time. Particles live in world space: moving the emitter does
// not move particles already out.
//
// While playing, `rateOverTime` particles a second are emitted; a system that does not loop stops
// emitting after `duration` seconds and stops playing when its last particle is gone. `emit(n)`
// adds n particles at once whether or not the system plays; above `maxParticles` the surplus is
// dropped.
class ParticleSystem final : public Behaviour {
public:
    struct Particle {
        Vector3 position;
        Vector3 velocity;
        float age = 0.0f;
        float lifetime = 1.0f;
    };

    float duration = 5.0f;
    bool looping = true;
    bool playOnAwake = true;
    float startLifetime = 5.0f;
    float startSpeed = 5.0f;
    float startSize = 1.0f;
    Color startColor = Color::white();
    float gravityModifier = 0.0f;
    int maxParticles = 1000;
    float rateOverTime = 10.0f;
    float shapeAngle = 25.0f; // half-angle of the emission cone, degrees
    int randomSeed = 0;       // 0: a seed of its own

    ~ParticleSystem() override;

    void play();
    // Stops emitting; particles already out live on.
    void stop();
    // Stops emitting and removes every particle.
    void clear();
    void emit(int count);
    bool isPlaying() const { return playing_; }
    bool isEmitting() const { return playing_ && emitting_; }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    // Seconds of scaled time since play() (within the current loop when looping).
    float time() const { return time_; }
    const std::vector<Particle>& particles() const { return particles_; }

    // Advances the particles by `dt` seconds; update() does this with the frame's scaled time.
    void simulate(float dt);

    void awake() override;
    void update() override;
    void onEnable() override;
    void onDisable() override;
    std::int32_t& renderListIndex() { return renderListIndex_; }

    static void describe(TypeBuilder<ParticleSystem>& t);

private:
    void spawn(int count);
    float random01();

    std::vector<Particle> particles_;
    bool playing_ = false;
    bool emitting_ = false;
    float time_ = 0.0f;
    float emitDebt_ = 0.0f; // fraction of a particle owed by the emission rate
    std::minstd_rand rng_;
    bool seeded_ = false;
    std::int32_t renderListIndex_ = -1;
};

} // namespace engine
