#include "engine/physics/PhysicsSystem.h"

#include "engine/log/Console.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/ControllerColliderHit.h"
#include "engine/physics/PhysicsMath.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"

#include <algorithm>
#include <array>
#include <stdexcept>
#include <string>

namespace engine {

using namespace physics_math;
using physics::BodyId;
using physics::BodyType;
using physics::ContactEventType;

namespace {

constexpr std::size_t kHitCapacity = 16;

void reportProblem(const Component& c, std::string_view what) {
    Console::error(c.typeName() + " on '" + c.sceneObject().path() + "': " + std::string(what));
}

bool samePair(BodyId pa, BodyId pb, BodyId a, BodyId b) { return (pa == a && pb == b) || (pa == b && pb == a); }

// Sends a callback to every behaviour on `target` whose type overrides `hook`, each guarded.
// The object and its component list are looked at afresh before every call, since a callback
// may change them or destroy the object.
template <class Fn>
void deliver(const Ref<SceneObject>& target, std::uint32_t hook, const char* where, Fn&& call) {
    const World& world = World::current();
    for (std::size_t i = 0;; ++i) {
        SceneObject* o = target.get();
        if (!o || !o->activeInHierarchy() || i >= o->components().size()) return;
        Component* c = o->components()[i].get();
        if (!(c->hooks() & hook)) continue;
        auto* b = static_cast<Behaviour*>(c); // only behaviours have hook bits
        world.guarded(b, where, [&] { call(*b); });
    }
}

bool anyWatchedChild(const SceneObject& o) {
    for (const auto& child : o.children())
        if (child->transform().watched()) return true;
    return false;
}

bool anyHook(const SceneObject& o, std::uint32_t hook) {
    for (const auto& c : o.components())
        if (c->hooks() & hook) return true;
    return false;
}

} // namespace

PhysicsSystem::PhysicsSystem() {
    overlapScratch_.reserve(64);
    touching_.reserve(64);
    pendingMoves_.reserve(64);
}

// Scenes go before modules when a World ends, so every collider has said goodbye by now.
PhysicsSystem::~PhysicsSystem() = default;

PhysicsSystem& PhysicsSystem::get() { return World::current().system<PhysicsSystem>(); }

PhysicsSystem* PhysicsSystem::find() {
    World* w = World::currentOrNull();
    return w ? w->findSystem<PhysicsSystem>() : nullptr;
}

Vector3 PhysicsSystem::gravity() const { return fromPhysics(world_.gravity()); }

void PhysicsSystem::setGravity(Vector3 gravity) { world_.setGravity(toPhysics(gravity)); }

Collider* PhysicsSystem::colliderOf(BodyId body) const {
    if (!world_.isValid(body)) return nullptr;
    return reinterpret_cast<Collider*>(static_cast<std::uintptr_t>(world_.userData(body)));
}

PhysicsSystem::Kind PhysicsSystem::kindOf(const Collider& c) const {
    if (c.isController_) return Kind::Controller;
    const Rigidbody* rb = c.rigidbody_.get();
    if (!rb) return Kind::Static;
    if (rb->controlled()) return Kind::Controller; // a shape riding along with a controller
    return rb->isKinematic() ? Kind::Kinematic : Kind::Dynamic;
}

Rigidbody* PhysicsSystem::nearestRigidbody(const Collider& c) const {
    for (const SceneObject* o = &c.sceneObject(); o; o = o->parent())
        if (Rigidbody* rb = o->getComponent<Rigidbody>(); rb && rb->systemIndex_ >= 0) return rb;
    return nullptr;
}

// ---- colliders -----------------------------------------------------------------------------

void PhysicsSystem::addCollider(Collider& c) {
    ++linksVersion_; // what a body's pose is written back to may have changed
    if (c.systemIndex_ >= 0) return;
    auto* controller = dynamic_cast<CharacterController*>(&c);
    const WorldPose p = worldPoseOf(c.transform());
    const int layer = c.sceneObject().layer();
    const auto link = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(&c));
    BodyId id;
    try {
        if (controller) {
            physics::CharacterDesc d;
            d.settings = controller->settingsFor(p.scale);
            d.pose = {toPhysics(p.position), toPhysics(p.rotation)};
            d.layer = layer;
            d.userData = link;
            id = world_.createCharacter(d);
        } else {
            physics::BodyDesc d;
            d.shape = c.shapeFor(p.scale);
            d.type = BodyType::Static;
            d.pose = {toPhysics(p.position), toPhysics(p.rotation)};
            d.isTrigger = c.isTrigger_;
            d.layer = layer;
            d.useGravity = false;
            d.userData = link;
            id = world_.createBody(d);
        }
    } catch (const std::invalid_argument& e) {
        reportProblem(c, e.what());
        return;
    }
    if (controller && c.isTrigger_) reportProblem(c, "a character controller is never a trigger; isTrigger is ignored");
    c.body_ = id;
    if (synced_.size() <= id.index) synced_.resize(id.index + 1);
    c.systemIndex_ = static_cast<int>(colliders_.size());
    colliders_.push_back(&c);
    c.isController_ = controller != nullptr;
    if (controller) controllers_.push_back(&c);
    c.rigidbody_.reset();
    syncedOf(c) = {p.position, p.rotation, Transform::changeClock()};
    c.syncedScale_ = p.scale;
    c.syncedLayer_ = layer;
    c.transform().watch();
    c.poseErrorShown_ = false;
    if (Rigidbody* rb = nearestRigidbody(c)) join(c, *rb);
    applyIgnores(c);
    updateLink(c);
}

void PhysicsSystem::updateLink(Collider& c) {
    ++linksVersion_;
    if (c.body_.isNull()) return;
    if (links_.size() <= c.body_.index) links_.resize(c.body_.index + 1);
    HitLink& link = links_[c.body_.index];
    Rigidbody* rb = c.rigidbody_.get();
    link.collider = &c;
    link.rigidbody = rb;
    link.transform = rb ? &rb->transform() : &c.transform();
}

void PhysicsSystem::removeCollider(Collider& c) {
    if (c.systemIndex_ < 0) return;
    if (Rigidbody* rb = c.rigidbody_.get()) leave(c, *rb);
    forgetCollider(c);
}

// Takes the collider out of the world without touching anything else (rigid bodies' lists
// excepted): the world's teardown, and the end of removeCollider.
void PhysicsSystem::forgetCollider(Collider& c) {
    ++linksVersion_;
    if (c.systemIndex_ < 0) return;
    shapelessStale_ = true;
    if (Rigidbody* rb = c.rigidbody_.get()) {
        std::erase_if(rb->attached_, [&](const Ref<Collider>& r) { return r.get() == &c; });
        if (rb->driver_.get() == &c) rb->driver_.reset();
    }
    eraseTouchingOf(c.body_);
    std::erase(controllers_, &c);
    if (c.body_.index < links_.size()) links_[c.body_.index] = {};
    if (world_.isValid(c.body_)) world_.destroyBody(c.body_);
    const auto index = static_cast<std::size_t>(c.systemIndex_);
    colliders_[index] = colliders_.back();
    colliders_[index]->systemIndex_ = static_cast<int>(index);
    colliders_.pop_back();
    c.systemIndex_ = -1;
    c.body_ = {};
    c.rigidbody_.reset();
}

void PhysicsSystem::colliderChanged(Collider& c) {
    ++linksVersion_;
    if (c.systemIndex_ < 0) return;
    try {
        if (c.isController_) {
            world_.setCharacterSettings(c.body_, static_cast<CharacterController&>(c).settingsFor(c.syncedScale_));
        } else {
            world_.setShape(c.body_, c.shapeFor(c.syncedScale_));
            if (world_.isTrigger(c.body_) != c.isTrigger_) world_.setTrigger(c.body_, c.isTrigger_);
        }
    } catch (const std::invalid_argument& e) {
        reportProblem(c, e.what());
    }
}

// ---- rigid bodies ----------------------------------------------------------------------------

void PhysicsSystem::addRigidbody(Rigidbody& rb) {
    ++linksVersion_;
    if (rb.systemIndex_ >= 0) return;
    rb.systemIndex_ = static_cast<int>(rigidbodies_.size());
    rigidbodies_.push_back(&rb);
    shapelessStale_ = true;
    if (rb.movePending_ || rb.turnPending_) queueMove(rb); // asked for while it was out of the world
    rb.driver_.reset();
    rb.attached_.clear();
    // Colliders already in the world on its object or below (up to nested rigid bodies) join it.
    for (Collider* c : rb.sceneObject().getComponentsInChildren<Collider>())
        if (c->systemIndex_ >= 0 && nearestRigidbody(*c) == &rb) reassign(*c);
}

void PhysicsSystem::removeRigidbody(Rigidbody& rb) {
    ++linksVersion_;
    if (rb.systemIndex_ < 0) return;
    if (Collider* d = rb.driver(); d && world_.bodyType(d->body_) == BodyType::Dynamic) {
        rb.velocity_ = fromPhysics(world_.velocity(d->body_));
        rb.angularVelocity_ = fromPhysics(world_.angularVelocity(d->body_));
    }
    forgetRigidbody(rb);
    // Its colliders become static, or join a rigid body further up; each leaves the list in turn
    // so that it stops ignoring the ones still in it.
    const std::vector<Ref<Collider>> attached = rb.attached_;
    for (const Ref<Collider>& ref : attached)
        if (Collider* c = ref.get(); c && c->systemIndex_ >= 0) reassign(*c);
    rb.attached_.clear();
    rb.driver_.reset();
}

void PhysicsSystem::forgetRigidbody(Rigidbody& rb) {
    ++linksVersion_;
    if (rb.systemIndex_ < 0) return;
    const auto index = static_cast<std::size_t>(rb.systemIndex_);
    rigidbodies_[index] = rigidbodies_.back();
    rigidbodies_[index]->systemIndex_ = static_cast<int>(index);
    rigidbodies_.pop_back();
    rb.systemIndex_ = -1;
    shapelessStale_ = true;
}

PhysicsSystem::SyncedPose& PhysicsSystem::syncedOf(const Collider& c) { return synced_[c.body_.index]; }

void PhysicsSystem::queueMove(Rigidbody& rb) { pendingMoves_.emplace_back(rb); }

void PhysicsSystem::rigidbodyChanged(Rigidbody& rb) {
    ++linksVersion_;
    if (rb.systemIndex_ >= 0 && rb.driver()) applyBodySettings(rb);
}

void PhysicsSystem::applyBodySettings(Rigidbody& rb) {
    Collider* d = rb.driver();
    if (!d) return;
    const BodyType type = rb.isKinematic_ ? BodyType::Kinematic : BodyType::Dynamic;
    if (world_.bodyType(d->body_) != type) world_.setBodyType(d->body_, type);
    world_.setMass(d->body_, rb.mass_);
    world_.setDrag(d->body_, rb.drag_);
    world_.setAngularDrag(d->body_, rb.angularDrag_);
    world_.setUseGravity(d->body_, rb.useGravity_);
    world_.setConstraints(d->body_, static_cast<std::uint8_t>(rb.constraints_));
}

// A collider in the world becomes one of the rigid body's shapes.
void PhysicsSystem::join(Collider& c, Rigidbody& rb) {
    ++linksVersion_;
    for (const Ref<Collider>& ref : rb.attached_)
        if (Collider* other = ref.get(); other && other->systemIndex_ >= 0) world_.ignoreCollision(c.body_, other->body_, true);
    rb.attached_.emplace_back(c);
    shapelessStale_ = true;
    c.rigidbody_ = &rb;
    updateLink(c);
    if (c.isController_) return; // moved by itself
    if (rb.controlled()) {
        // The controller moves the object; the other shapes just follow it.
        world_.setBodyType(c.body_, BodyType::Kinematic);
        return;
    }
    Collider* d = rb.driver();
    // A solid shape drives rather than a trigger, which would let the body fall through floors.
    if (!d || (d->isTrigger_ && !c.isTrigger_)) {
        if (d) demote(rb);
        promote(rb, c);
    } else {
        world_.setBodyType(c.body_, BodyType::Kinematic);
    }
}

// The collider stops being one of the rigid body's shapes (it stays in the world as static).
void PhysicsSystem::leave(Collider& c, Rigidbody& rb) {
    ++linksVersion_;
    std::erase_if(rb.attached_, [&](const Ref<Collider>& r) { return r.get() == &c; });
    shapelessStale_ = true;
    for (const Ref<Collider>& ref : rb.attached_)
        if (Collider* other = ref.get(); other && other->systemIndex_ >= 0)
            world_.ignoreCollision(c.body_, other->body_, false);
    c.rigidbody_.reset();
    updateLink(c);
    const bool wasDriver = rb.driver_.get() == &c;
    if (wasDriver && world_.bodyType(c.body_) == BodyType::Dynamic) {
        rb.velocity_ = fromPhysics(world_.velocity(c.body_));
        rb.angularVelocity_ = fromPhysics(world_.angularVelocity(c.body_));
    }
    if (!c.isController_) world_.setBodyType(c.body_, BodyType::Static);
    if (!wasDriver) return;
    rb.driver_.reset();
    if (rb.systemIndex_ < 0 || rb.controlled()) return;
    // Another shape takes over: a solid one if there is one.
    Collider* next = nullptr;
    for (const Ref<Collider>& ref : rb.attached_) {
        Collider* o = ref.get();
        if (!o || o->systemIndex_ < 0 || o->isController_) continue;
        if (!next || (next->isTrigger_ && !o->isTrigger_)) next = o;
    }
    if (next) promote(rb, *next);
}

void PhysicsSystem::promote(Rigidbody& rb, Collider& c) {
    ++linksVersion_;
    rb.driver_ = &c;
    applyBodySettings(rb);
    if (!rb.isKinematic_) {
        world_.setVelocity(c.body_, toPhysics(rb.velocity_));
        world_.setAngularVelocity(c.body_, toPhysics(rb.angularVelocity_));
    }
}

void PhysicsSystem::demote(Rigidbody& rb) {
    ++linksVersion_;
    Collider* d = rb.driver();
    if (!d) return;
    if (world_.bodyType(d->body_) == BodyType::Dynamic) {
        rb.velocity_ = fromPhysics(world_.velocity(d->body_));
        rb.angularVelocity_ = fromPhysics(world_.angularVelocity(d->body_));
    }
    world_.setBodyType(d->body_, BodyType::Kinematic);
    rb.driver_.reset();
}

// The collider's rigid body may have changed (one was added or removed above it).
void PhysicsSystem::reassign(Collider& c) {
    Rigidbody* now = nearestRigidbody(c);
    Rigidbody* was = c.rigidbody_.get();
    if (now == was) return;
    if (was) leave(c, *was);
    if (now) join(c, *now);
    applyIgnores(c); // leaving may have lifted a pair a script asked to ignore
}

// ---- ignored pairs ---------------------------------------------------------------------------

void PhysicsSystem::ignoreCollision(Collider& a, Collider& b, bool ignore) {
    std::erase_if(ignored_, [](const IgnoredPair& p) { return !p.a || !p.b; });
    const auto it = std::find_if(ignored_.begin(), ignored_.end(), [&](const IgnoredPair& p) {
        return (p.a == &a && p.b == &b) || (p.a == &b && p.b == &a);
    });
    if (ignore && it == ignored_.end()) ignored_.push_back({Ref<Collider>(a), Ref<Collider>(b)});
    if (!ignore && it != ignored_.end()) ignored_.erase(it);
    if (&a == &b || a.systemIndex_ < 0 || b.systemIndex_ < 0) return;
    // The shapes of one rigid body never touch, whatever scripts ask.
    if (!ignore && a.rigidbody_ && a.rigidbody_ == b.rigidbody_) return;
    world_.ignoreCollision(a.body_, b.body_, ignore);
}

bool PhysicsSystem::isCollisionIgnored(const Collider& a, const Collider& b) const {
    return std::any_of(ignored_.begin(), ignored_.end(), [&](const IgnoredPair& p) {
        return (p.a == &a && p.b == &b) || (p.a == &b && p.b == &a);
    });
}

void PhysicsSystem::applyIgnores(Collider& c) {
    for (const IgnoredPair& p : ignored_) {
        Collider* other = p.a == &c ? p.b.get() : (p.b == &c ? p.a.get() : nullptr);
        if (other && other != &c && other->systemIndex_ >= 0) world_.ignoreCollision(c.body_, other->body_, true);
    }
}

// ---- the fixed step --------------------------------------------------------------------------

void PhysicsSystem::fixedStep() {
    const float dt = Time::fixedDeltaTime();
    if (!(dt > 0.0f)) return;
    pushTransforms(dt, true);
    world_.step(dt);
    pullPoses();
    dispatchEvents();
}

void PhysicsSystem::syncTransforms() { pushTransforms(0.0f, false); }

void PhysicsSystem::pushTransforms(float dt, bool advanceAlone) {
    // Only the rigid bodies a script moved, and those without colliders, need a look.
    for (const Ref<Rigidbody>& ref : pendingMoves_) {
        Rigidbody* rb = ref.get();
        // One that left the world keeps its move and queues it again when it comes back.
        if (!rb || rb->systemIndex_ < 0 || rigidbodies_[static_cast<std::size_t>(rb->systemIndex_)] != rb) continue;
        if (rb->movePending_) {
            rb->movePending_ = false;
            rb->transform().setPosition(rb->moveTarget_);
        }
        if (rb->turnPending_) {
            rb->turnPending_ = false;
            rb->transform().setRotation(rb->turnTarget_);
        }
    }
    pendingMoves_.clear();
    if (advanceAlone) {
        if (shapelessStale_) {
            shapeless_.clear();
            for (Rigidbody* rb : rigidbodies_)
                if (rb->attached_.empty()) shapeless_.push_back(rb);
            shapelessStale_ = false;
        }
        const Vector3 g = gravity();
        for (Rigidbody* rb : shapeless_)
            if (rb->alone()) rb->integrateAlone(dt, g);
    }
    // Only colliders at or below a transform that changed since the last pass need a look.
    Transform::takeChanged(changedScratch_);
    for (const Ref<Transform>& ref : changedScratch_)
        if (Transform* t = ref.get()) syncBelow(t->sceneObject());
}

void PhysicsSystem::syncBelow(SceneObject& o) {
    for (const auto& component : o.components()) {
        auto* c = dynamic_cast<Collider*>(component.get());
        if (!c || c->systemIndex_ < 0) continue;
        const auto index = static_cast<std::size_t>(c->systemIndex_);
        if (index < colliders_.size() && colliders_[index] == c) syncCollider(*c);
        else o.transform().relist(); // another world's: left for its own physics
    }
    for (const auto& child : o.children())
        if (child->transform().watched()) syncBelow(*child);
}

void PhysicsSystem::syncCollider(Collider& c) {
    // A collider whose transform and those above it are untouched since it was synced (moves,
    // turns, scale and layer all touch the transform) skips working out its world pose.
    if (!c.transform().changedSince(syncedOf(c).stamp)) return;
    try {
        const int layer = c.sceneObject().layer();
        if (layer != c.syncedLayer_) {
            world_.setLayer(c.body_, layer);
            c.syncedLayer_ = layer;
        }
        const WorldPose p = worldPoseOf(c.transform());
        if (p.scale != c.syncedScale_) {
            c.syncedScale_ = p.scale;
            colliderChanged(c);
        }
        SyncedPose& synced = syncedOf(c);
        if (p.position != synced.position || p.rotation != synced.rotation) {
            world_.setPose(c.body_, {toPhysics(p.position), toPhysics(p.rotation)});
            synced.position = p.position;
            synced.rotation = p.rotation;
        }
        synced.stamp = Transform::changeClock();
        c.poseErrorShown_ = false;
    } catch (const std::invalid_argument& e) {
        if (!c.poseErrorShown_) reportProblem(c, e.what());
        c.poseErrorShown_ = true;
    }
}

void PhysicsSystem::pullPoses() {
    // Only bodies that moved: one that slept through the step is where it was, its object untouched.
    const auto moved = world_.movedDynamicBodies();
    const auto poses = world_.movedDynamicPoses();
    if (poseLinks_.size() < links_.size()) poseLinks_.resize(links_.size());
    for (std::size_t i = 0; i < moved.size(); ++i) {
        const BodyId id = moved[i];
        if (id.index >= poseLinks_.size()) continue;
        PoseLink& link = poseLinks_[id.index];
        if (link.version != linksVersion_) checkPoseLink(id, link);
        if (link.body) pullPose(link, synced_[id.index], fromPhysics(poses[i].position), fromPhysics(poses[i].rotation));
    }
}

void PhysicsSystem::checkPoseLink(BodyId id, PoseLink& link) const {
    link = {};
    link.version = linksVersion_;
    const HitLink& h = links_[id.index];
    Collider* d = h.collider.get();
    Rigidbody* rb = h.rigidbody.get();
    if (!d || !rb || d->body_ != id || !(rb->driver_ == h.collider) || rb->isKinematic_) return;
    link.body = rb;
    link.driver = d;
    link.object = &rb->sceneObject();
    link.onObject = &d->sceneObject() == link.object;
    link.onlyShape = link.onObject && rb->attached_.size() == 1;
}

void PhysicsSystem::pullPose(const PoseLink& link, SyncedPose& synced, Vector3 position, Quaternion rotation) {
    Collider* d = link.driver;
    Transform& t = link.object->transform();
    if (link.onObject && !link.object->parent()) {
        // A body at the root: its local pose is its world pose. When its driving shape is the
        // only collider there, nothing else needs to hear of the move.
        if (link.onlyShape && !anyWatchedChild(*link.object)) t.setLocalPoseUnlisted(position, rotation);
        else t.setLocalPositionAndRotation(position, rotation);
        synced = {t.localPosition(), t.localRotation(), Transform::changeClock()};
        return;
    }
    if (link.onObject) {
        t.setPositionAndRotation(position, rotation);
    } else {
        // Where the driving shape sat in its rigid body's frame before the step (neither has
        // moved since the shapes went in), to carry the body's motion back.
        const WorldPose before = worldPoseOf(t);
        const Quaternion inverse = Quaternion::inverse(before.rotation);
        const Quaternion turn = inverse * synced.rotation;
        const Vector3 offset = inverse * (synced.position - before.position);
        const Quaternion r = (rotation * Quaternion::inverse(turn)).normalized();
        t.setPositionAndRotation(position - r * offset, r);
    }
    // Remember the pose as the transform now reads it, so only a script's move looks like one.
    const WorldPose now = worldPoseOf(d->transform());
    synced = {now.position, now.rotation, Transform::changeClock()};
}

void PhysicsSystem::dispatchEvents() {
    const auto events = world_.events(); // valid until the next step; callbacks cannot step
    for (const physics::ContactEvent& e : events) {
        Collider* a = colliderOf(e.a);
        Collider* b = colliderOf(e.b);
        if (!a || !b || !world_.isEnabled(e.a) || !world_.isEnabled(e.b)) continue;
        switch (e.type) {
        case ContactEventType::TriggerEnter:
        case ContactEventType::TriggerStay:
        case ContactEventType::TriggerExit: {
            if (kindOf(*a) == Kind::Static && kindOf(*b) == Kind::Static) continue;
            const std::uint32_t hook = e.type == ContactEventType::TriggerEnter  ? HookOnTriggerEnter
                                       : e.type == ContactEventType::TriggerStay ? HookOnTriggerStay
                                                                                 : HookOnTriggerExit;
            const Ref<Collider> keepA(a), keepB(b);
            sendTrigger(hook, *a, *b);
            if (keepA && keepB) sendTrigger(hook, *keepB, *keepA);
            break;
        }
        case ContactEventType::CollisionEnter:
            // Solid contacts report when one side is simulated (dynamic).
            if (kindOf(*a) != Kind::Dynamic && kindOf(*b) != Kind::Dynamic) continue;
            touching_.push_back({e.a, e.b});
            sendCollision(true, e, *a, *b);
            break;
        case ContactEventType::CollisionExit:
            if (!eraseTouching(e.a, e.b)) continue; // its enter was never sent
            sendCollision(false, e, *a, *b);
            break;
        }
    }
}

void PhysicsSystem::sendTrigger(std::uint32_t hook, Collider& self, Collider& other) {
    const Ref<Collider> otherRef(other);
    const Ref<SceneObject> own(self.sceneObject());
    Ref<SceneObject> bodyObject;
    if (Rigidbody* rb = self.rigidbody_.get(); rb && &rb->sceneObject() != &self.sceneObject())
        bodyObject = &rb->sceneObject();
    const char* where = hook == HookOnTriggerEnter ? "onTriggerEnter"
                        : hook == HookOnTriggerStay ? "onTriggerStay"
                                                    : "onTriggerExit";
    const auto call = [&](Behaviour& receiver) {
        Collider* o = otherRef.get();
        if (!o) return;
        if (hook == HookOnTriggerEnter) receiver.onTriggerEnter(*o);
        else if (hook == HookOnTriggerStay) receiver.onTriggerStay(*o);
        else receiver.onTriggerExit(*o);
    };
    deliver(own, hook, where, call);
    if (bodyObject) deliver(bodyObject, hook, where, call);
}

void PhysicsSystem::sendCollision(bool enter, const physics::ContactEvent& e, Collider& a, Collider& b) {
    const std::uint32_t hook = enter ? HookOnCollisionEnter : HookOnCollisionExit;
    const char* where = enter ? "onCollisionEnter" : "onCollisionExit";
    const Ref<Collider> refs[2] = {Ref<Collider>(a), Ref<Collider>(b)};
    const Vector3 velocities[2] = {fromPhysics(world_.velocityBeforeStep(e.a)), fromPhysics(world_.velocityBeforeStep(e.b))};
    for (int side = 0; side < 2; ++side) {
        Collider* self = refs[side].get();
        Collider* other = refs[1 - side].get();
        if (!self || !other) return;
        Collision collision;
        collision.collider = other;
        collision.rigidbody = other->rigidbody_;
        Rigidbody* otherBody = other->rigidbody_.get();
        collision.gameObject = otherBody ? &otherBody->sceneObject() : &other->sceneObject();
        collision.relativeVelocity = velocities[1 - side] - velocities[side];
        if (enter) {
            // The facade's normals point from b towards a: a keeps them, b turns them round.
            const float turn = side == 0 ? 1.0f : -1.0f;
            collision.contactCount = std::min(e.contactCount, Collision::kMaxContacts);
            for (int i = 0; i < collision.contactCount; ++i) {
                const physics::ContactPoint& cp = e.contacts[i];
                collision.contactPoints[static_cast<std::size_t>(i)] = {fromPhysics(cp.point),
                                                                        fromPhysics(cp.normal) * turn, cp.separation};
            }
        }
        const Ref<SceneObject> own(self->sceneObject());
        Ref<SceneObject> bodyObject;
        if (Rigidbody* rb = self->rigidbody_.get(); rb && &rb->sceneObject() != &self->sceneObject())
            bodyObject = &rb->sceneObject();
        const auto call = [&](Behaviour& receiver) {
            if (enter) receiver.onCollisionEnter(collision);
            else receiver.onCollisionExit(collision);
        };
        deliver(own, hook, where, call);
        if (bodyObject) deliver(bodyObject, hook, where, call);
    }
}

bool PhysicsSystem::eraseTouching(BodyId a, BodyId b) {
    const auto it = std::find_if(touching_.begin(), touching_.end(), [&](const Pair& p) { return samePair(p.a, p.b, a, b); });
    if (it == touching_.end()) return false;
    *it = touching_.back();
    touching_.pop_back();
    return true;
}

void PhysicsSystem::eraseTouchingOf(BodyId body) {
    std::erase_if(touching_, [&](const Pair& p) { return p.a == body || p.b == body; });
}

void PhysicsSystem::objectDeactivated(SceneObject& object) {
    // Disabling has normally taken the object's colliders and rigid bodies out already; this
    // makes sure nothing of an inactive object stays in the world.
    for (std::size_t i = 0; i < object.components().size(); ++i) {
        Component* c = object.components()[i].get();
        if (auto* collider = dynamic_cast<Collider*>(c)) removeCollider(*collider);
        else if (auto* rb = dynamic_cast<Rigidbody*>(c)) removeRigidbody(*rb);
    }
}

// ---- character controllers -------------------------------------------------------------------

std::uint8_t PhysicsSystem::moveController(CharacterController& controller, Vector3 motion, float deltaTime) {
    Collider& c = controller;
    if (c.systemIndex_ < 0) return CollisionFlags::None;
    syncCollider(c); // a script may have put the controller somewhere since the last step
    const std::uint8_t flags = world_.moveCharacter(c.body_, toPhysics(motion), deltaTime);
    controller.transform().setPosition(fromPhysics(world_.pose(c.body_).position));
    const WorldPose now = worldPoseOf(controller.transform());
    syncedOf(c) = {now.position, now.rotation, Transform::changeClock()};

    const auto hits = world_.characterHits(c.body_);
    if (hits.empty() || !anyHook(controller.sceneObject(), HookOnControllerColliderHit)) return flags;
    // A callback may move the controller again, which replaces the hit list: work from a copy.
    std::array<physics::CharacterHit, kHitCapacity> copy;
    const std::size_t n = std::min(hits.size(), kHitCapacity);
    std::copy_n(hits.begin(), n, copy.begin());
    const Ref<CharacterController> self(controller);
    const Ref<SceneObject> owner(controller.sceneObject());
    for (std::size_t i = 0; i < n && self; ++i) {
        Collider* other = colliderOf(copy[i].body);
        if (!other) continue;
        ControllerColliderHit hit;
        hit.controller = self;
        hit.collider = other;
        hit.rigidbody = other->rigidbody_;
        hit.gameObject = &other->sceneObject();
        hit.point = fromPhysics(copy[i].point);
        hit.normal = fromPhysics(copy[i].normal);
        hit.moveDirection = fromPhysics(copy[i].moveDirection);
        hit.moveLength = copy[i].moveLength;
        deliver(owner, HookOnControllerColliderHit, "onControllerColliderHit",
                [&](Behaviour& receiver) { receiver.onControllerColliderHit(hit); });
    }
    return flags;
}

} // namespace engine
