/*
 * Controls a round from its first frame to its removal. The start method exempts the player's body
 * from collision and starts the lifetime routine; a collision then removes the round at once or
 * after a random delay, and the tag of the struck object decides what else happens. Surfaces get
 * an impact effect, while targets, barrels and gas tanks only have a flag set on them and react in
 * their own code.
 */
#include "game/weapons/Projectile.h"

#include "engine/data/ObjectTemplate.h"
#include "engine/data/Reflection.h"
#include "engine/math/Random.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "game/shooter/CharacterBehaviour.h"
#include "game/shooter/IGameModeService.h"
#include "game/shooter/ServiceLocator.h"
#include "game/shooter/UtilitiesArrays.h"
#include "game/weapons/ExplosiveBarrelScript.h"
#include "game/weapons/Explosions.h"
#include "game/weapons/GasTankScript.h"
#include "game/weapons/TargetScript.h"

namespace game {

void Projectile::describe(engine::TypeBuilder<Projectile>& t) {
    t.field("destroyAfter", &Projectile::destroyAfter)
        .field("destroyOnImpact", &Projectile::destroyOnImpact)
        .field("minDestroyTime", &Projectile::minDestroyTime)
        .field("maxDestroyTime", &Projectile::maxDestroyTime)
        .field("bloodImpactTemplates", &Projectile::bloodImpactTemplates)
        .field("metalImpactTemplates", &Projectile::metalImpactTemplates)
        .field("dirtImpactTemplates", &Projectile::dirtImpactTemplates)
        .field("concreteImpactTemplates", &Projectile::concreteImpactTemplates);
}

void Projectile::start() {
    const engine::Ref<CharacterBehaviour> player = ServiceLocator::Current().Get<IGameModeService>().GetPlayerCharacter();
    // The exemption needs a collider on both sides; if either is missing it is skipped and the
    // lifetime still starts.
    engine::Collider* own = sceneObject().getComponent<engine::Collider>();
    if (CharacterBehaviour* character = player.get(); character && own)
        if (engine::Collider* body = character->sceneObject().getComponent<engine::Collider>())
            engine::Physics::ignoreCollision(*body, *own);
    startRoutine("DestroyAfter", DestroyAfter());
}

void Projectile::onCollisionEnter(const engine::Collision& collision) {
    engine::SceneObject* other = collision.gameObject.get();
    // Returning here also means that touching another round starts no removal timer.
    if (!other || other->getComponent<Projectile>()) return; // rounds pass each other
    // Neither branch returns, so the tag checks below run even when destroyOnImpact is set.
    if (destroyOnImpact) destroySelf();
    else startRoutine("DestroyTimer", DestroyTimer());

    // The address of the matching list is taken, so no templates are copied; null means the object
    // is not one of the four surfaces.
    const Templates* surface = other->compareTag("Blood")      ? &bloodImpactTemplates
                               : other->compareTag("Metal")    ? &metalImpactTemplates
                               : other->compareTag("Dirt")     ? &dirtImpactTemplates
                               : other->compareTag("Concrete") ? &concreteImpactTemplates
                                                               : nullptr;
    if (surface) {
        // An empty list or a collision without contacts yields no effect, but the round is still
        // removed. The contact check also guards the read of contactPoints[0], whose normal turns
        // the effect away from the surface.
        if (UtilitiesArrays::IsValid(*surface) && collision.contactCount > 0)
            Explosions::CreateAt(UtilitiesArrays::GetRandom(*surface), transform().position(),
                                 engine::Quaternion::lookRotation(collision.contactPoints[0].normal));
        destroySelf();
    } else if (other->compareTag("Target")) {
        if (auto* target = other->getComponent<TargetScript>()) target->isHit = true;
        destroySelf();
    } else if (other->compareTag("ExplosiveBarrel")) {
        if (auto* barrel = other->getComponent<ExplosiveBarrelScript>()) barrel->explode = true;
        destroySelf();
    } else if (other->compareTag("GasTank")) {
        if (auto* tank = other->getComponent<GasTankScript>()) tank->isHit = true;
        destroySelf();
    }
}

// Runs alongside DestroyTimer, and the earlier one ends the round. With destroyAfter at 5, a hit
// at 4.5 seconds and a drawn delay of 2, the round goes at 5 seconds, not 6.5.
engine::Routine Projectile::DestroyAfter() {
    co_await engine::seconds(destroyAfter);
    destroySelf();
}

engine::Routine Projectile::DestroyTimer() {
    co_await engine::seconds(engine::Random::range(minDestroyTime, maxDestroyTime));
    destroySelf();
}

void Projectile::destroySelf() { engine::World::current().destroy(sceneObject()); }

} // namespace game
