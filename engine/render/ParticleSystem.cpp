/*
 * Simulates particles on the CPU and keeps the system in the render world's list while it is
 * enabled. Each frame update() passes the scaled frame time to simulate(), which first ages and
 * moves the particles that are out and then emits new ones through spawn(). Two flags steer this:
 * playing_ covers the whole run, emitting_ only the part in which new particles are due.
 */
#include "engine/render/ParticleSystem.h"

#include "engine/data/Reflection.h"
#include "engine/math/Mathf.h"
#include "engine/render/RenderWorld.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"

#include <algorithm>
#include <cmath>

namespace engine {

ParticleSystem::~ParticleSystem() {
    // An index of 0 or more means the system is still in the render list, so it is taken out
    // before its memory goes.
    if (renderListIndex_ >= 0)
        if (RenderWorld* w = RenderWorld::existing()) w->particleSystems.remove(*this);
}

void ParticleSystem::awake() {
    if (playOnAwake) play();
}

void ParticleSystem::onEnable() {
    if (RenderWorld* w = RenderWorld::current()) w->particleSystems.add(*this);
}

void ParticleSystem::onDisable() {
    if (RenderWorld* w = RenderWorld::existing()) w->particleSystems.remove(*this);
}

void ParticleSystem::update() { simulate(Time::deltaTime()); }

void ParticleSystem::play() {
    // A system that has finished emitting but still has particles out is not stopped by this test:
    // it starts a new run, and the old particles live on.
    if (playing_ && emitting_) return; // playing again while playing changes nothing
    playing_ = true;
    emitting_ = true;
    time_ = 0.0f;
    emitDebt_ = 0.0f;
}

// Needs no particle handling, since simulate() moves what is out before it looks at playing_.
void ParticleSystem::stop() {
    playing_ = false;
    emitting_ = false;
}

void ParticleSystem::clear() {
    stop();
    particles_.clear();
}

void ParticleSystem::emit(int count) {
    if (count > 0) spawn(count);
}

float ParticleSystem::random01() {
    // Seeded at the first draw, not at construction, so a randomSeed set by then counts. Changing
    // it later has no effect.
    if (!seeded_) {
        rng_.seed(randomSeed != 0 ? static_cast<std::uint32_t>(randomSeed) : static_cast<std::uint32_t>(serial()));
        seeded_ = true;
    }
    // Maps the generator's range onto 0 to 1, both ends included.
    return static_cast<float>(rng_() - rng_.min()) / static_cast<float>(rng_.max() - rng_.min());
}

// Adds up to count particles at the emitter's present place, limited by the room left under
// maxParticles.
void ParticleSystem::spawn(int count) {
    const int room = std::max(0, maxParticles - particleCount());
    count = std::min(count, room);
    if (count == 0) return;
    // Reserves the full limit once, so the list does not have to grow step by step while emitting.
    if (particles_.capacity() < static_cast<std::size_t>(maxParticles))
        particles_.reserve(static_cast<std::size_t>(maxParticles));
    const Transform& t = transform();
    const Vector3 origin = t.position();
    const Quaternion rotation = t.rotation();
    const float maxAngle = mathf::deg2Rad * std::clamp(shapeAngle, 0.0f, 90.0f);
    for (int i = 0; i < count; ++i) {
        // A direction inside the cone: uniform over the cap's area.
        const float cosA = 1.0f - random01() * (1.0f - std::cos(maxAngle));
        // Rounding can push 1 - cosA * cosA slightly below zero, which would make the root NaN.
        // With a shapeAngle of 25 and a draw of 0.5, cosA is about 0.953, or 17.6 degrees off the
        // axis.
        const float sinA = std::sqrt(std::max(0.0f, 1.0f - cosA * cosA));
        const float phi = random01() * 2.0f * mathf::pi;
        const Vector3 local{sinA * std::cos(phi), sinA * std::sin(phi), cosA};
        Particle p;
        p.position = origin;
        p.velocity = rotation * local * startSpeed;
        p.lifetime = std::max(startLifetime, 0.0001f);
        particles_.push_back(p);
    }
}

void ParticleSystem::simulate(float dt) {
    if (dt <= 0.0f) return;
    // Age and move what is out, dropping what has lived its time.
    const Vector3 gravity{0.0f, -9.81f * gravityModifier * dt, 0.0f};
    for (std::size_t i = 0; i < particles_.size();) {
        Particle& p = particles_[i];
        p.age += dt;
        if (p.age >= p.lifetime) {
            // The last particle fills the gap, which is cheap but does not keep the order. i stays
            // put so that the moved particle is handled in this step too.
            p = particles_.back();
            particles_.pop_back();
            continue;
        }
        p.velocity += gravity;
        p.position += p.velocity * dt;
        ++i;
    }
    if (!playing_) return;
    if (emitting_) {
        float active = dt;
        time_ += dt;
        if (time_ >= duration && duration > 0.0f) {
            if (looping) {
                time_ = std::fmod(time_, duration);
            } else {
                // Only the part of the step before the end counts. With duration 5, time_ 4.99 and
                // dt 0.03, time_ reaches 5.02 and active is 0.01.
                active = std::max(0.0f, dt - (time_ - duration));
                time_ = duration;
                emitting_ = false;
            }
        }
        emitDebt_ += std::max(0.0f, rateOverTime) * active;
        // Whole particles are emitted and the fraction is carried over. At 10 a second and steps
        // of 0.016, each step adds 0.16; the seventh reaches 1.12, emits one and keeps 0.12.
        // Particles that find no room are not owed later.
        const int due = static_cast<int>(emitDebt_);
        emitDebt_ -= static_cast<float>(due);
        spawn(due);
    }
    // Tested after spawning, so particles from the last emitting step keep the system playing
    // until they are gone.
    if (!emitting_ && particles_.empty()) playing_ = false;
}

// The play state and the particle count are derived from private members, so they are registered
// as read-only.
void ParticleSystem::describe(TypeBuilder<ParticleSystem>& t) {
    t.field("duration", &ParticleSystem::duration)
        .field("looping", &ParticleSystem::looping)
        .field("playOnAwake", &ParticleSystem::playOnAwake)
        .field("startLifetime", &ParticleSystem::startLifetime)
        .field("startSpeed", &ParticleSystem::startSpeed)
        .field("startSize", &ParticleSystem::startSize)
        .field("startColor", &ParticleSystem::startColor)
        .field("gravityModifier", &ParticleSystem::gravityModifier)
        .field("maxParticles", &ParticleSystem::maxParticles)
        .field("rateOverTime", &ParticleSystem::rateOverTime)
        .field("shapeAngle", &ParticleSystem::shapeAngle)
        .field("randomSeed", &ParticleSystem::randomSeed)
        .readOnly("isPlaying", &ParticleSystem::isPlaying)
        .readOnly("particleCount", &ParticleSystem::particleCount)
        .method("play", &ParticleSystem::play)
        .method("stop", &ParticleSystem::stop)
        .method("clear", &ParticleSystem::clear)
        .method("emit", &ParticleSystem::emit);
}

} // namespace engine
