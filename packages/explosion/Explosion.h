#pragma once

#include "engine/data/Describe.h"

#include <memory>
#include <vector>

namespace engine {
class AudioClip;
class Collider;
class Light;
class ParticleSystem;
} // namespace engine

namespace packages {

// A burst: the particle system on its object (or below it) throws `particleCount` particles at
// once, its light flashes at `flashIntensity` and fades out over `flashDuration`, `clip` plays
// once from the audio source on the object, and, with an `explosionForce`, every rigid body
// within `radius` on `layerMask` is thrown outwards (harder the nearer it is, lifted by
// `upwardsModifier`). It goes off whenever its object is switched on (or on Explode()), and
// with `destroyAfter` above 0 the object is destroyed that many seconds later.
class Explosion : public engine::Behaviour {
public:
    int particleCount = 80;
    float flashIntensity = 8.0f;
    float flashDuration = 0.3f;
    std::shared_ptr<const engine::AudioClip> clip;
    float volume = 1.0f;
    float explosionForce = 0.0f; // 0: no push
    float radius = 6.0f;
    float upwardsModifier = 1.0f;
    engine::LayerMask layerMask = engine::LayerMask::everything();
    float destroyAfter = 0.0f;
    bool explodeOnEnable = true;

    void Explode();

    // Seconds of game time since it last went off (-1 before it ever did).
    float age() const { return age_; }
    int bodiesPushed() const { return bodiesPushed_; }

    void onEnable() override;
    void update() override;

    static void describe(engine::TypeBuilder<Explosion>& t);

private:
    void push();
    float age_ = -1.0f;
    int bodiesPushed_ = 0;
    std::vector<engine::Ref<engine::Collider>> found_; // scratch for the overlap query
};

} // namespace packages
