#pragma once

#include <memory>

#include "engine/scene/Behaviour.h"
#include "engine/time/Routine.h"

namespace engine {
class ObjectTemplate;
template <class T>
class TypeBuilder;
} // namespace engine

namespace game {

// An explosive barrel: set off (by a projectile or a blast), it bursts after a short random delay,
// leaves its wreck, pushes and sets off what is near it and destroys itself.
class ExplosiveBarrelScript : public engine::Behaviour {
public:
    float randomTime = 0.0f;
    bool routineStarted = false;
    bool explode = false; // set from outside; acted on in the next frame
    std::shared_ptr<const engine::ObjectTemplate> explosionTemplate, destroyedBarrelTemplate;
    float minTime = 0.05f, maxTime = 0.25f; // seconds
    float explosionRadius = 12.5f;
    float explosionForce = 4000.0f; // x 50 in the push

    static void describe(engine::TypeBuilder<ExplosiveBarrelScript>& t);

    void update() override;

private:
    engine::Routine Explode();
};

} // namespace game
