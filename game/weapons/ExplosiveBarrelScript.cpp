/*
 * Waits for `explode` to be set, then starts one routine that delays, places the wreck, applies
 * the blast, shows the effect and removes the barrel. The random delay makes barrels caught in the
 * same blast burst at slightly different moments.
 */
#include "game/weapons/ExplosiveBarrelScript.h"

#include "engine/data/ObjectTemplate.h"
#include "engine/data/Reflection.h"
#include "engine/math/Random.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "game/weapons/Explosions.h"

namespace game {

void ExplosiveBarrelScript::describe(engine::TypeBuilder<ExplosiveBarrelScript>& t) {
    using B = ExplosiveBarrelScript;
    t.field("explosionTemplate", &B::explosionTemplate)
        .field("destroyedBarrelTemplate", &B::destroyedBarrelTemplate)
        .field("minTime", &B::minTime)
        .field("maxTime", &B::maxTime)
        .field("explosionRadius", &B::explosionRadius)
        .field("explosionForce", &B::explosionForce)
        .field("explode", &B::explode)
        .state("randomTime", &B::randomTime)
        .state("routineStarted", &B::routineStarted);
}

void ExplosiveBarrelScript::update() {
    // Drawn before the check, so a delay is ready when the routine starts: 0.05 to 0.25 seconds by
    // default.
    randomTime = engine::Random::range(minTime, maxTime);
    if (explode && !routineStarted) {
        startRoutine("Explode", Explode());
        // `explode` is never cleared here, so without this flag each later frame would start
        // another burst.
        routineStarted = true;
    }
}

engine::Routine ExplosiveBarrelScript::Explode() {
    co_await engine::seconds(randomTime);
    const engine::Transform& at = transform();
    Explosions::CreateAt(destroyedBarrelTemplate, at.position(), at.rotation());
    // By default the force is 4000 x 50 = 200000. The fields left out keep their defaults, so the
    // player is pushed too.
    Explosions::PushAndFlag({at.position(), explosionRadius, explosionForce * 50.0f});
    Explosions::CreateOnGround(explosionTemplate, at.position());
    engine::World::current().destroy(sceneObject());
}

} // namespace game
