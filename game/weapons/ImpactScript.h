#pragma once

#include <memory>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/scene/Behaviour.h"
#include "engine/time/Routine.h"

namespace engine {
class AudioClip;
class AudioSource;
template <class T>
class TypeBuilder;
} // namespace engine

namespace game {

// An impact effect where a projectile struck: one of its sounds, and gone after its despawn time.
class ImpactScript : public engine::Behaviour {
public:
    float despawnTimer = 10.0f;
    std::vector<std::shared_ptr<const engine::AudioClip>> impactSounds;
    engine::Ref<engine::AudioSource> audioSource;

    static void describe(engine::TypeBuilder<ImpactScript>& t);

    void start() override;

private:
    engine::Routine DespawnTimer();
};

} // namespace game
