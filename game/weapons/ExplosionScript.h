#pragma once

#include <memory>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/scene/Behaviour.h"
#include "engine/time/Routine.h"

namespace engine {
class AudioClip;
class AudioSource;
class Light;
template <class T>
class TypeBuilder;
} // namespace engine

namespace game {

// An explosion effect: a flash of light, one of its sounds, and gone after its despawn time.
class ExplosionScript : public engine::Behaviour {
public:
    float despawnTime = 10.0f;
    float lightDuration = 0.02f;
    engine::Ref<engine::Light> lightFlash;
    std::vector<std::shared_ptr<const engine::AudioClip>> explosionSounds;
    engine::Ref<engine::AudioSource> audioSource;

    static void describe(engine::TypeBuilder<ExplosionScript>& t);

    void start() override;

private:
    engine::Routine DestroyTimer();
    engine::Routine LightFlash();
};

} // namespace game
