/*
 * Drives a gas tank from hit to burst. Until `isHit` is set, update does nothing; from then on
 * each frame turns and thrusts the tank, keeps the particles playing and raises the hiss, while a
 * routine started on the first such frame counts down the fuse. The tank keeps moving during the
 * fuse, so the burst takes its position only after the wait.
 */
#include "game/weapons/GasTankScript.h"

#include <algorithm>

#include "engine/audio/AudioSource.h"
#include "engine/data/ObjectTemplate.h"
#include "engine/data/Reflection.h"
#include "engine/math/Random.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Light.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"
#include "game/weapons/Explosions.h"

namespace game {

namespace {
constexpr float kBurningLight = 3.0f;
}

void GasTankScript::describe(engine::TypeBuilder<GasTankScript>& t) {
    using G = GasTankScript;
    t.field("explosionTemplate", &G::explosionTemplate)
        .field("destroyedGasTankTemplate", &G::destroyedGasTankTemplate)
        .field("explosionTimer", &G::explosionTimer)
        .field("rotationSpeed", &G::rotationSpeed)
        .field("maxRotationSpeed", &G::maxRotationSpeed)
        .field("moveSpeed", &G::moveSpeed)
        .field("audioPitchIncrease", &G::audioPitchIncrease)
        .field("explosionRadius", &G::explosionRadius)
        .field("explosionForce", &G::explosionForce)
        .field("lightObject", &G::lightObject)
        .field("flameParticles", &G::flameParticles)
        .field("smokeParticles", &G::smokeParticles)
        .field("flameSound", &G::flameSound)
        .field("impactSound", &G::impactSound)
        .field("isHit", &G::isHit)
        .state("randomRotationValue", &G::randomRotationValue)
        .state("randomValue", &G::randomValue)
        .state("routineStarted", &G::routineStarted)
        .state("audioHasPlayed", &G::audioHasPlayed);
}

void GasTankScript::start() {
    if (engine::Light* light = lightObject.get()) light->intensity = 0.0f;
    // The sign decides which way the tank rolls and the size how fast. The whole-number range
    // leaves out its upper end, so the values run from -50 to 49.
    randomValue = static_cast<float>(engine::Random::range(-50, 50));
}

void GasTankScript::update() {
    if (!isHit) return;
    const float dt = engine::Time::deltaTime();
    // Grows by one per second of being hit, up to `maxRotationSpeed`; a maximum of 0 keeps this
    // turn at zero.
    randomRotationValue = std::min(randomRotationValue + dt, maxRotationSpeed);
    // The thrust is against the tank's own up axis, so it changes direction as the tank turns. At
    // a frame time of 0.02 seconds, 50 x 0.02 = 1 and the force equals `moveSpeed`.
    if (engine::Rigidbody* body = sceneObject().getComponent<engine::Rigidbody>())
        body->addForce(-transform().up() * (moveSpeed * 50.0f * dt));
    transform().rotate({randomRotationValue, 0.0f, randomValue * rotationSpeed * dt});
    if (engine::ParticleSystem* flame = flameParticles.get()) flame->play();
    if (engine::ParticleSystem* smoke = smokeParticles.get()) smoke->play();
    if (engine::AudioSource* hiss = flameSound.get()) {
        // The pitch climbs each frame, by 0.5 per second by default, while the sound itself is
        // started just once.
        hiss->setPitch(hiss->pitch() + audioPitchIncrease * dt);
        if (!audioHasPlayed) {
            hiss->play();
            audioHasPlayed = true;
        }
    }
    // `isHit` stays set, so this flag keeps the fuse from being lit again every frame.
    if (!routineStarted) {
        startRoutine("Explode", Explode());
        routineStarted = true;
        if (engine::Light* light = lightObject.get()) light->intensity = kBurningLight;
    }
}

void GasTankScript::onCollisionEnter(const engine::Collision&) {
    if (engine::AudioSource* knock = impactSound.get()) knock->play();
}

engine::Routine GasTankScript::Explode() {
    co_await engine::seconds(explosionTimer);
    const engine::Transform& at = transform();
    Explosions::CreateAt(destroyedGasTankTemplate, at.position(), at.rotation());
    Explosions::PushAndFlag({at.position(), explosionRadius, explosionForce * 50.0f});
    Explosions::CreateOnGround(explosionTemplate, at.position());
    // Destroying comes last because `at` refers to this object's own transform.
    engine::World::current().destroy(sceneObject());
}

} // namespace game
