/*
 * Answers physics queries and settings calls by forwarding them to the current World's
 * PhysicsSystem, converting vectors to the physics world's types on the way in and hits back on
 * the way out. Queries look the system up with find(), which tolerates a missing World or system,
 * and then report nothing found. Settings and ignoreCollision go through get() instead, which
 * needs a current World.
 */
#include "engine/physics/Physics.h"

#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsMath.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Transform.h"

namespace engine {

using namespace physics_math;

namespace {

// UseGlobal is resolved at each call, so a changed global setting affects the next query at once.
physics::TriggerPolicy policy(const PhysicsSystem& s, QueryTriggerInteraction q) {
    const bool hit = q == QueryTriggerInteraction::UseGlobal ? s.queriesHitTriggers() : q == QueryTriggerInteraction::Collide;
    return hit ? physics::TriggerPolicy::Collide : physics::TriggerPolicy::Ignore;
}

// The physics world knows only body ids; the link kept per body supplies the engine objects. Its
// transform is the rigid body's when the collider belongs to one, otherwise the collider's own.
void fill(const PhysicsSystem& s, const physics::RaycastHit& from, RaycastHit& to) {
    to.point = fromPhysics(from.point);
    to.normal = fromPhysics(from.normal);
    to.distance = from.distance;
    const PhysicsSystem::HitLink& link = s.hitLink(from.body);
    to.collider = link.collider;
    to.rigidbody = link.rigidbody;
    to.transform = link.transform;
}

} // namespace

bool Physics::raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance, LayerMask layerMask,
                      QueryTriggerInteraction triggers) {
    const PhysicsSystem* s = PhysicsSystem::find();
    if (!s) return false; // no collider was ever made
    physics::RaycastHit h;
    if (!s->world().raycast(toPhysics(origin), toPhysics(direction), h, maxDistance, layerMask.value,
                            policy(*s, triggers)))
        return false;
    // Reached only on a hit, so after a miss the caller's `hit` keeps its old contents.
    fill(*s, h, hit);
    return true;
}

bool Physics::raycast(Vector3 origin, Vector3 direction, float maxDistance, LayerMask layerMask,
                      QueryTriggerInteraction triggers) {
    RaycastHit hit;
    return raycast(origin, direction, hit, maxDistance, layerMask, triggers);
}

bool Physics::sphereCast(Vector3 origin, float radius, Vector3 direction, RaycastHit& hit, float maxDistance,
                         LayerMask layerMask, QueryTriggerInteraction triggers) {
    const PhysicsSystem* s = PhysicsSystem::find();
    if (!s) return false;
    physics::RaycastHit h;
    if (!s->world().sphereCast(toPhysics(origin), radius, toPhysics(direction), h, maxDistance, layerMask.value,
                               policy(*s, triggers)))
        return false;
    fill(*s, h, hit);
    return true;
}

std::vector<Ref<Collider>> Physics::overlapSphere(Vector3 position, float radius, LayerMask layerMask,
                                                  QueryTriggerInteraction triggers) {
    std::vector<Ref<Collider>> out;
    overlapSphereNonAlloc(position, radius, out, layerMask, triggers);
    return out;
}

std::size_t Physics::overlapSphereNonAlloc(Vector3 position, float radius, std::vector<Ref<Collider>>& results,
                                           LayerMask layerMask, QueryTriggerInteraction triggers) {
    results.clear();
    PhysicsSystem* s = PhysicsSystem::find();
    if (!s) return 0;
    // The system's one scratch buffer, shared with checkSphere: the ids must be turned into
    // references here and not kept across another query.
    std::vector<physics::BodyId>& found = s->overlapScratch();
    s->world().overlapSphere(toPhysics(position), radius, found, layerMask.value, policy(*s, triggers));
    // An id whose body is no longer valid gives null and is skipped, so the returned count covers
    // only the colliders stored.
    for (physics::BodyId body : found)
        if (Collider* c = s->colliderOf(body)) results.emplace_back(c);
    return results.size();
}

bool Physics::checkSphere(Vector3 position, float radius, LayerMask layerMask, QueryTriggerInteraction triggers) {
    PhysicsSystem* s = PhysicsSystem::find();
    if (!s) return false;
    std::vector<physics::BodyId>& found = s->overlapScratch();
    // Counts bodies directly, without resolving them to colliders.
    return s->world().overlapSphere(toPhysics(position), radius, found, layerMask.value, policy(*s, triggers)) > 0;
}

// The order of the pair does not matter. A pair with a collider outside the world is still
// remembered and takes effect when that collider is added.
void Physics::ignoreCollision(Collider& a, Collider& b, bool ignore) { PhysicsSystem::get().ignoreCollision(a, b, ignore); }

bool Physics::getIgnoreCollision(const Collider& a, const Collider& b) {
    const PhysicsSystem* s = PhysicsSystem::find();
    // Reports only pairs set through ignoreCollision; shapes of one rigid body, which never touch
    // anyway, give false unless also listed.
    return s && s->isCollisionIgnored(a, b);
}

Vector3 Physics::gravity() { return PhysicsSystem::get().gravity(); }

void Physics::setGravity(Vector3 gravity) { PhysicsSystem::get().setGravity(gravity); }

bool Physics::queriesHitTriggers() { return PhysicsSystem::get().queriesHitTriggers(); }

void Physics::setQueriesHitTriggers(bool hit) { PhysicsSystem::get().setQueriesHitTriggers(hit); }

void Physics::syncTransforms() {
    // Applies queued rigid body moves too, but simulates no time.
    if (PhysicsSystem* s = PhysicsSystem::find()) s->syncTransforms();
}

} // namespace engine
