#pragma once

#include <memory>

#include "engine/core/Ref.h"
#include "engine/scene/Behaviour.h"
#include "engine/time/Routine.h"

namespace engine {
class AudioSource;
class ObjectTemplate;
struct Collision;
template <class T>
class TypeBuilder;
} // namespace engine

namespace game {

// A thrown grenade: flung forward spinning, it knocks on what it hits and goes off after its timer,
// pushing and setting off everything within its radius except the player.
class GrenadeScript : public engine::Behaviour {
public:
    float grenadeTimer = 5.0f; // seconds from the throw
    std::shared_ptr<const engine::ObjectTemplate> explosionTemplate;
    float radius = 25.0f;
    float power = 350.0f; // x 5 in the push
    float minimumForce = 1500.0f, maximumForce = 2500.0f;
    float throwForce = 0.0f; // drawn on creation
    engine::Ref<engine::AudioSource> impactSound;

    static void describe(engine::TypeBuilder<GrenadeScript>& t);

    // On creation: the throw's strength and spin.
    void awake() override;
    // Once before the first frame: the throw, and the timer started.
    void start() override;
    void onCollisionEnter(const engine::Collision& collision) override;

private:
    engine::Routine ExplosionTimer();
};

} // namespace game
