/*
 * Throws the grenade and sets it off after a fixed time, whatever it hits meanwhile. The strength
 * is drawn in awake because start, which runs later, uses it for the throw. Collisions only play a
 * sound; the timer routine alone makes the effect, applies the blast and removes the object.
 */
#include "game/weapons/GrenadeScript.h"

#include "engine/audio/AudioSource.h"
#include "engine/data/ObjectTemplate.h"
#include "engine/data/Reflection.h"
#include "engine/math/Random.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "game/weapons/Explosions.h"

namespace game {

void GrenadeScript::describe(engine::TypeBuilder<GrenadeScript>& t) {
    t.field("grenadeTimer", &GrenadeScript::grenadeTimer)
        .field("explosionTemplate", &GrenadeScript::explosionTemplate)
        .field("radius", &GrenadeScript::radius)
        .field("power", &GrenadeScript::power)
        .field("minimumForce", &GrenadeScript::minimumForce)
        .field("maximumForce", &GrenadeScript::maximumForce)
        .field("impactSound", &GrenadeScript::impactSound)
        .state("throwForce", &GrenadeScript::throwForce);
}

void GrenadeScript::awake() {
    throwForce = engine::Random::range(minimumForce, maximumForce);
    // Spins the grenade about its own x axis with a whole-number torque from 500 to 1499.
    if (engine::Rigidbody* body = sceneObject().getComponent<engine::Rigidbody>())
        body->addRelativeTorque({static_cast<float>(engine::Random::range(500, 1500)), 0.0f, 0.0f});
}

void GrenadeScript::start() {
    if (engine::Rigidbody* body = sceneObject().getComponent<engine::Rigidbody>())
        body->addForce(transform().forward() * throwForce);
    startRoutine("ExplosionTimer", ExplosionTimer());
}

void GrenadeScript::onCollisionEnter(const engine::Collision&) {
    if (engine::AudioSource* knock = impactSound.get()) knock->play();
}

engine::Routine GrenadeScript::ExplosionTimer() {
    co_await engine::seconds(grenadeTimer);
    // Read after the wait, so the blast is centred where the grenade has come to by then.
    const engine::Vector3 at = transform().position();
    Explosions::CreateOnGround(explosionTemplate, at);
    // By default the force is 350 x 5 = 1750, with an upwards modifier of 3, which the barrel and
    // the gas tank leave at 0.
    Explosions::Blast blast{at, radius, power * 5.0f, 3.0f};
    blast.sparePlayer = true;
    blast.targetsOnlyWhenUp = true;
    Explosions::PushAndFlag(blast);
    engine::World::current().destroy(sceneObject());
}

} // namespace game
