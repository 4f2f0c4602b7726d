/*
 * Carries out the shared parts of an explosion: the push on what is near, and the placing of
 * effects and wrecks. Props caught in a blast are only flagged here; barrels and gas tanks act on
 * their flags in their own update. A chain of explosions therefore spreads over frames and does
 * not re-enter the loop over the shared list.
 */
#include "game/weapons/Explosions.h"

#include <vector>

#include "engine/data/ObjectTemplate.h"
#include "engine/data/SceneLoader.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "game/weapons/ExplosiveBarrelScript.h"
#include "game/weapons/GasTankScript.h"
#include "game/weapons/TargetScript.h"

namespace game {

namespace {
constexpr float kGroundReach = 50.0f;
constexpr float kGasTankFuse = 0.05f; // seconds
} // namespace

void Explosions::PushAndFlag(const Blast& blast) {
    // Reused between explosions: an explosion allocates nothing once the list has grown.
    static std::vector<engine::Ref<engine::Collider>> inRange;
    engine::Physics::overlapSphereNonAlloc(blast.centre, blast.radius, inRange);
    for (const engine::Ref<engine::Collider>& ref : inRange) {
        engine::Collider* collider = ref.get();
        if (!collider) continue;
        engine::SceneObject& object = collider->sceneObject();
        // Skipping here, ahead of the push, spares the player's body the force as well.
        if (blast.sparePlayer && object.compareTag("Player")) continue;
        if (engine::Rigidbody* body = collider->attachedRigidbody())
            body->addExplosionForce(blast.force, blast.centre, blast.radius, blast.upwardsModifier);
        // Tag and script are both looked up on the collider's own object, whereas the body pushed
        // above is the one the collider is attached to.
        if (object.compareTag("Target")) {
            if (auto* target = object.getComponent<TargetScript>(); target && !(blast.targetsOnlyWhenUp && target->isHit))
                target->isHit = true;
        } else if (object.compareTag("ExplosiveBarrel")) {
            if (auto* barrel = object.getComponent<ExplosiveBarrelScript>()) barrel->explode = true;
        } else if (object.compareTag("GasTank")) {
            if (auto* tank = object.getComponent<GasTankScript>()) {
                tank->isHit = true;
                // Replaces the tank's own fuse time. It is set together with `isHit`, so both are
                // in place when the tank's update lights the fuse.
                tank->explosionTimer = kGasTankFuse;
            }
        }
    }
}

void Explosions::CreateOnGround(const std::shared_ptr<const engine::ObjectTemplate>& explosionTemplate,
                                engine::Vector3 from) {
    engine::RaycastHit hit;
    // Too high above the ground, the explosion shows no effect, but its push is a separate call
    // and still happens.
    if (!engine::Physics::raycast(from, engine::Vector3::down(), hit, kGroundReach)) return;
    CreateAt(explosionTemplate, hit.point, engine::Quaternion::lookRotation(hit.normal));
}

void Explosions::CreateAt(const std::shared_ptr<const engine::ObjectTemplate>& objectTemplate, engine::Vector3 position,
                          const engine::Quaternion& rotation) {
    if (!objectTemplate) return;
    if (engine::SceneObject* made = engine::instantiate(*objectTemplate))
        made->transform().setPositionAndRotation(position, rotation);
}

} // namespace game
