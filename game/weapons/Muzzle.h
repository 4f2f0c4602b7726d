#pragma once

#include <memory>
#include <string>

#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/time/Routine.h"
#include "game/shooter/MuzzleBehaviour.h"

namespace engine {
class ObjectTemplate;
template <class T>
class TypeBuilder;
} // namespace engine

namespace game {

// A muzzle: where shots leave the weapon, the fire sound, and the flash (particles and a light) made
// once under the socket when the muzzle is created.
class Muzzle : public MuzzleBehaviour {
public:
    engine::Ref<engine::Transform> socket;
    std::string sprite;
    std::shared_ptr<const engine::AudioClip> audioClipFire;
    std::shared_ptr<const engine::ObjectTemplate> templateFlashParticles;
    int flashParticlesCount = 5;
    std::shared_ptr<const engine::ObjectTemplate> templateFlashLight;
    float flashLightDuration = 0.0f; // seconds
    engine::Vector3 flashLightOffset{};

    static void describe(engine::TypeBuilder<Muzzle>& t);

    // On creation: the flash particles and the flash light (switched off) under the socket.
    void awake() override;

    engine::Ref<engine::Transform> GetSocket() const override { return socket; }
    const std::string& GetSprite() const override { return sprite; }
    std::shared_ptr<const engine::AudioClip> GetAudioClipFire() const override { return audioClipFire; }
    engine::Ref<engine::ParticleSystem> GetParticlesFire() const override { return particles; }
    int GetParticlesFireCount() const override { return flashParticlesCount; }
    engine::Ref<engine::Light> GetFlashLight() const override { return flashLight; }
    float GetFlashLightDuration() const override { return flashLightDuration; }
    // Emits the flash particles and lights the flash for flashLightDuration seconds of game time.
    void Effect() override;

private:
    engine::Routine DisableLight();

    engine::Ref<engine::ParticleSystem> particles;
    engine::Ref<engine::Light> flashLight;
};

} // namespace game
