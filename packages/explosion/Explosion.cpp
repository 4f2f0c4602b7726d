/*
 * Sets off a one-shot burst and then fades its light frame by frame. Explode() restarts the age
 * clock, fires particles, light and sound where those components exist, pushes nearby bodies and
 * may schedule the object's destruction. The age links it to update(), which stays idle while the
 * age is negative and otherwise dims the light until the flash is over.
 */
#include "packages/explosion/Explosion.h"

#include "engine/audio/AudioSource.h"
#include "engine/data/Reflection.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Light.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"

#include <algorithm>

namespace packages {

void Explosion::describe(engine::TypeBuilder<Explosion>& t) {
    t.field("particleCount", &Explosion::particleCount)
        .field("flashIntensity", &Explosion::flashIntensity)
        .field("flashDuration", &Explosion::flashDuration)
        .field("clip", &Explosion::clip)
        .field("volume", &Explosion::volume)
        .field("explosionForce", &Explosion::explosionForce)
        .field("radius", &Explosion::radius)
        .field("upwardsModifier", &Explosion::upwardsModifier)
        .field("layerMask", &Explosion::layerMask)
        .field("destroyAfter", &Explosion::destroyAfter)
        .field("explodeOnEnable", &Explosion::explodeOnEnable)
        .readOnly("age", &Explosion::age)
        .readOnly("bodiesPushed", &Explosion::bodiesPushed)
        .method("Explode", &Explosion::Explode);
}

void Explosion::onEnable() {
    if (explodeOnEnable) Explode();
}

void Explosion::Explode() {
    age_ = 0.0f;
    engine::SceneObject& self = sceneObject();
    if (auto* particles = self.getComponentInChildren<engine::ParticleSystem>(true)) {
        particles->clear();
        particles->emit(particleCount);
    }
    if (auto* light = self.getComponentInChildren<engine::Light>(true)) {
        light->intensity = flashIntensity;
        // With no flash duration the light is switched off here, and update() leaves a disabled
        // light alone.
        light->setEnabled(flashDuration > 0.0f);
    }
    if (auto* source = self.getComponent<engine::AudioSource>(); source && clip) source->playOneShot(clip, volume);
    push();
    if (destroyAfter > 0.0f) engine::World::current().destroy(self, destroyAfter);
}

void Explosion::push() {
    // Cleared before the early return, so a burst without force reports 0 and not the count of the
    // one before.
    bodiesPushed_ = 0;
    if (explosionForce == 0.0f) return;
    const engine::Vector3 centre = transform().position();
    engine::Physics::overlapSphereNonAlloc(centre, radius, found_, layerMask, engine::QueryTriggerInteraction::Ignore);
    // A body with several colliders is pushed once.
    std::vector<engine::Rigidbody*> pushed;
    for (const engine::Ref<engine::Collider>& c : found_) {
        engine::Rigidbody* body = c ? c->attachedRigidbody() : nullptr;
        // Colliders without a rigid body are skipped. The linear search is over the bodies already
        // pushed in this burst.
        if (!body || std::find(pushed.begin(), pushed.end(), body) != pushed.end()) continue;
        pushed.push_back(body);
        body->addExplosionForce(explosionForce, centre, radius, upwardsModifier, engine::ForceMode::Impulse);
    }
    bodiesPushed_ = static_cast<int>(pushed.size());
}

void Explosion::update() {
    if (age_ < 0.0f) return;
    age_ += engine::Time::deltaTime();
    auto* light = sceneObject().getComponentInChildren<engine::Light>(true);
    if (!light || !light->enabled()) return;
    // Past this check the age is below flashDuration and not negative, so the division below has a
    // positive divisor.
    if (age_ >= flashDuration) {
        light->setEnabled(false);
        return;
    }
    // Linear fade: with intensity 8 and duration 0.3, an age of 0.15 gives 4.
    light->intensity = flashIntensity * (1.0f - age_ / flashDuration);
}

} // namespace packages
