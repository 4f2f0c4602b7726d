#pragma once

#include <memory>
#include <string>

#include "engine/core/Ref.h"
#include "engine/scene/Behaviour.h"

namespace engine {
class AudioClip;
class Light;
class ParticleSystem;
class Transform;
} // namespace engine

namespace game {

// A muzzle attachment: where shots leave the weapon and how the shot looks and sounds.
class MuzzleBehaviour : public engine::Behaviour {
public:
    virtual engine::Ref<engine::Transform> GetSocket() const = 0;
    virtual const std::string& GetSprite() const = 0;
    virtual std::shared_ptr<const engine::AudioClip> GetAudioClipFire() const = 0;
    virtual engine::Ref<engine::ParticleSystem> GetParticlesFire() const = 0;
    virtual int GetParticlesFireCount() const = 0;
    virtual engine::Ref<engine::Light> GetFlashLight() const = 0;
    virtual float GetFlashLightDuration() const = 0;
    // Plays the shot's effects.
    virtual void Effect() = 0;
};

} // namespace game
