/*
 * Builds a muzzle's flash once and replays it for each shot. The awake method creates the
 * particles and the light under the socket and keeps references to them; Effect then emits
 * particles, turns the light on and starts a routine that turns it off again. Either part may be
 * absent, and the other still works.
 */
#include "game/weapons/Muzzle.h"

#include "engine/audio/AudioClip.h"
#include "engine/data/ObjectTemplate.h"
#include "engine/data/Reflection.h"
#include "engine/data/SceneLoader.h"
#include "engine/render/Light.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/SceneObject.h"

namespace game {

void Muzzle::describe(engine::TypeBuilder<Muzzle>& t) {
    t.field("socket", &Muzzle::socket)
        .field("sprite", &Muzzle::sprite)
        .field("audioClipFire", &Muzzle::audioClipFire)
        .field("templateFlashParticles", &Muzzle::templateFlashParticles)
        .field("flashParticlesCount", &Muzzle::flashParticlesCount)
        .field("templateFlashLight", &Muzzle::templateFlashLight)
        .field("flashLightDuration", &Muzzle::flashLightDuration)
        .field("flashLightOffset", &Muzzle::flashLightOffset)
        .state("particles", &Muzzle::particles)
        .state("flashLight", &Muzzle::flashLight)
        .method("Effect", &Muzzle::Effect);
}

void Muzzle::awake() {
    engine::Transform* parent = socket.get();
    if (templateFlashParticles) {
        if (engine::SceneObject* flash = engine::instantiate(*templateFlashParticles, parent)) {
            flash->transform().setLocalPositionAndRotation({}, engine::Quaternion::identity());
            // The component may sit on a child of the created object, so the whole branch is
            // searched.
            particles = flash->getComponentInChildren<engine::ParticleSystem>(true);
        }
    }
    if (templateFlashLight) {
        if (engine::SceneObject* light = engine::instantiate(*templateFlashLight, parent)) {
            light->transform().setLocalPositionAndRotation(flashLightOffset, engine::Quaternion::identity());
            flashLight = light->getComponentInChildren<engine::Light>(true);
            // The light has to start dark, since only Effect should turn it on.
            if (flashLight) flashLight->setEnabled(false);
        }
    }
}

void Muzzle::Effect() {
    if (engine::ParticleSystem* p = particles.get()) p->emit(flashParticlesCount);
    if (engine::Light* light = flashLight.get()) {
        light->setEnabled(true);
        startRoutine("DisableLight", DisableLight());
    }
}

// The light is looked up again after the wait, because it may have gone in the meantime. With a
// duration of 0.05 it is switched off 0.05 seconds after Effect started the routine.
engine::Routine Muzzle::DisableLight() {
    co_await engine::seconds(flashLightDuration);
    if (engine::Light* light = flashLight.get()) light->setEnabled(false);
}

} // namespace game
