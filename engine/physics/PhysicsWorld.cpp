/*
 * Wraps a Bullet dynamics world behind body handles, each a slot in a table of records plus a
 * generation that exposes stale handles. Calls check their arguments and handle before changing
 * anything, then update the record and its Bullet object together and wake the bodies the change
 * may affect. A Bullet object sits at the centre of its shape, so poses pass through a rotated
 * centre offset on the way in and out. A step notes velocities, runs Bullet once, notes who moved
 * and then gathers contact events, and that order matters because each stage reads per-slot arrays
 * left by the one before.
 */
#include "engine/physics/PhysicsWorld.h"

#include "engine/physics/BulletMath.h"
#include "engine/physics/BulletMemory.h"
#include "engine/physics/CharacterMover.h"
#include "engine/physics/ContactTracker.h"
#include "engine/physics/ShapeGeometry.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

namespace engine::physics {

using detail::CharacterMover;
using detail::ContactTracker;
using detail::fromBt;
using detail::isFinite;
using detail::ShapeGeometry;
using detail::toBt;

namespace {

// Damping is worked out for this step length until step() is first called with a different one.
constexpr float kDefaultStep = 0.02f;
// Room set aside when a character is created, so recording up to 16 hits in a move need not grow
// the vector.
constexpr int kCharacterHitCapacity = 16;

// Bullet collides a height field only with convex shapes, so one never moves.
constexpr const char* kStaticHeightfield = "a height field can only be a static body";

// Never returns, which lets callers such as get() dereference a pointer right after the failing
// branch. A message reads like "PhysicsWorld::setLayer: layer 40 is outside 0..31".
[[noreturn]] void fail(const char* what, const std::string& why) {
    throw std::invalid_argument(std::string("PhysicsWorld::") + what + ": " + why);
}

void checkFinite(const char* what, const char* name, float v) {
    if (!std::isfinite(v)) fail(what, std::string(name) + " must be finite");
}

void checkFinite(const char* what, const char* name, Vec3 v) {
    if (!isFinite(v)) fail(what, std::string(name) + " must be finite");
}

// The layer becomes a bit in a 32-bit filter group (1u << layer), so a shift of 32 or more would
// be undefined.
void checkLayer(const char* what, int layer) {
    if (layer < 0 || layer > 31) fail(what, "layer " + std::to_string(layer) + " is outside 0..31");
}

// Returns the rotation at unit length: (0, 0, 0, 2) comes back as (0, 0, 0, 1). The finite test
// comes first because a NaN length would slip past the comparison with 1e-6 and spread through the
// division.
btQuaternion checkedRotation(const char* what, Quat q) {
    if (!isFinite(q)) fail(what, "rotation must be finite");
    btQuaternion r = toBt(q);
    const btScalar len = r.length();
    if (len < btScalar(1e-6)) fail(what, "rotation must not be the zero quaternion");
    return r / len;
}

// Zero is refused because Bullet reads a mass of zero as "cannot be moved". NaN needs its own
// test, since NaN <= 0 is false.
void checkMass(const char* what, float mass) {
    if (!std::isfinite(mass) || mass <= 0.0f) {
        fail(what, "mass must be a finite number > 0, got " + std::to_string(mass));
    }
}

// Zero is allowed and means no damping at all; a negative value would make the body speed up.
void checkDrag(const char* what, float drag) {
    if (!std::isfinite(drag) || drag < 0.0f) {
        fail(what, "drag must be a finite number >= 0, got " + std::to_string(drag));
    }
}

// Zero is a legal radius with a meaning of its own: an explosion without limit or falloff, and a
// sphere cast that becomes a ray cast.
void checkRadius(const char* what, float radius) {
    if (!std::isfinite(radius) || radius < 0.0f) fail(what, "radius must be a finite number >= 0");
}

// Acceleration and VelocityChange leave the body's mass out; Impulse and VelocityChange act at once.
bool ignoresMass(ForceMode mode) { return mode == ForceMode::Acceleration || mode == ForceMode::VelocityChange; }
// In the remaining modes the push goes into Bullet's force accumulator, which is integrated over
// the next step and then cleared.
bool actsAtOnce(ForceMode mode) { return mode == ForceMode::Impulse || mode == ForceMode::VelocityChange; }

// Each range test is paired with isfinite because NaN compares false with everything and would
// otherwise pass.
void checkSettings(const char* what, const CharacterSettings& s) {
    if (!std::isfinite(s.radius) || s.radius <= 0.0f) fail(what, "character radius must be > 0");
    if (!std::isfinite(s.height) || s.height < 0.0f) fail(what, "character height must be >= 0");
    checkFinite(what, "character centre", s.centre);
    if (!std::isfinite(s.skinWidth) || s.skinWidth < 0.0f) fail(what, "skin width must be >= 0");
    if (!std::isfinite(s.slopeLimit) || s.slopeLimit < 0.0f || s.slopeLimit > 180.0f) {
        fail(what, "slope limit must be within 0..180 degrees");
    }
    if (!std::isfinite(s.stepOffset) || s.stepOffset < 0.0f) fail(what, "step offset must be >= 0");
    if (!std::isfinite(s.minMoveDistance) || s.minMoveDistance < 0.0f) {
        fail(what, "min move distance must be >= 0");
    }
}

// Bullet damps by (1 - d)^dt per step; drag here slows by 1 / (1 + dt * drag) per step.
btScalar bulletDamping(float drag, float dt) {
    // Solves (1 - d)^dt = 1 / (1 + dt * drag) for d. With dt 0.02 and drag 5 the factor per step
    // is 1 / 1.1 = 0.909; raised to 1 / dt = 50 that is 0.0085, so d = 0.9915, and Bullet's
    // 0.0085^0.02 gives 0.909 again.
    if (drag <= 0.0f) return 0;
    const double perStep = 1.0 / (1.0 + static_cast<double>(dt) * drag);
    // The clamp keeps rounding from pushing the result outside 0..1, the range Bullet's damping is
    // defined on.
    return static_cast<btScalar>(std::clamp(1.0 - std::pow(perStep, 1.0 / dt), 0.0, 1.0));
}

btTransform transformOf(const btQuaternion& rotation, const btVector3& position) {
    return btTransform(rotation, position);
}

// Bullet still finds contacts for an object with this flag but does not push anything apart
// because of them.
bool isTriggerObject(const btCollisionObject& o) {
    return (o.getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE) != 0;
}

// Keeps static-static pairs and ignored pairs out of the broadphase; everything else may touch.
class PairFilter : public btOverlapFilterCallback {
public:
    // Takes the place of Bullet's group and mask test, so layers narrow queries but do not decide
    // which bodies collide. A kinematic body does not count as static here, so its pairs with
    // static bodies are kept.
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        const auto* a = static_cast<const btCollisionObject*>(p0->m_clientObject);
        const auto* b = static_cast<const btCollisionObject*>(p1->m_clientObject);
        if (a->isStaticObject() && b->isStaticObject()) return false;
        // Asked in both directions because each object holds its own ignore list; ignoreCollision
        // and unignore keep the two lists alike.
        return a->checkCollideWith(b) && b->checkCollideWith(a);
    }
};

// The nearest ray hit on the masked layers, optionally skipping triggers. Bullet's broadphase
// finds the candidates (layers travel in the proxies' filter group, one bit per layer); the
// entry point into each candidate's shape is worked out exactly.
class RayQuery : public btBroadphaseRayCallback {
public:
    // dir must have unit length, so that the distances found are in world units. The mask keeps
    // its bit pattern when cast to int, layer 31 included.
    RayQuery(const btVector3& from, const btVector3& dir, btScalar length, std::uint32_t mask, bool ignoreTriggers)
        : from_(from), dir_(dir), best_(length), mask_(static_cast<int>(mask)), ignoreTriggers_(ignoreTriggers) {
        for (int i = 0; i < 3; ++i) {
            // The broadphase multiplies by these inverses to test boxes. An axis the ray does not
            // move along gets a huge value in place of a division by zero.
            m_rayDirectionInverse[i] = dir[i] == btScalar(0) ? btScalar(BT_LARGE_FLOAT) : btScalar(1) / dir[i];
        }
        // The signs tell Bullet which corner of a box the ray meets first on each axis.
        m_signs[0] = m_rayDirectionInverse[0] < 0;
        m_signs[1] = m_rayDirectionInverse[1] < 0;
        m_signs[2] = m_rayDirectionInverse[2] < 0;
        // Limits the box tests to the ray's full length. It is not shortened as hits come in;
        // best_ does that for the exact shape tests.
        m_lambda_max = length;
    }

    bool process(const btBroadphaseProxy* proxy) override {
        if ((proxy->m_collisionFilterGroup & mask_) == 0) return true;
        const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (ignoreTriggers_ && isTriggerObject(*o)) return true;
        btScalar t = 0;
        btVector3 n;
        // best_ goes in as the search limit, so later shapes are only searched up to the nearest
        // hit so far. The first hit is taken as it is, even right at the ray's end; after that
        // only a strictly nearer one wins, so ties keep the earlier candidate.
        if (ShapeGeometry::rayHit(*o, from_, dir_, best_, t, n) && (!hit_ || t < best_)) {
            best_ = t;
            normal_ = n;
            hit_ = o;
        }
        // Candidates do not arrive in order of distance, so a hit must not end the search.
        return true;
    }

    const btCollisionObject* hit() const { return hit_; }
    // Still the full ray length when nothing was hit, so check hit() first.
    btScalar distance() const { return best_; }
    const btVector3& normal() const { return normal_; }

private:
    btVector3 from_;
    btVector3 dir_;
    btScalar best_;
    btVector3 normal_{0, 0, 0};
    const btCollisionObject* hit_ = nullptr;
    int mask_;
    bool ignoreTriggers_;
};

// The nearest sphere-sweep hit; shapes the sphere overlaps where it starts are passed over.
class SphereSweepCallback : public btCollisionWorld::ClosestConvexResultCallback {
public:
    // The base class records the nearest hit as Bullet sweeps; this class only decides which
    // proxies are swept at all.
    SphereSweepCallback(const btVector3& from, const btVector3& to, btScalar radius, std::uint32_t mask,
                        bool ignoreTriggers)
        : ClosestConvexResultCallback(from, to), from_(from), radius_(radius), ignoreTriggers_(ignoreTriggers) {
        // All bits set, so the sweep itself belongs to every layer. Only the mask is compared in
        // needsCollision.
        m_collisionFilterGroup = -1;
        m_collisionFilterMask = static_cast<int>(mask);
    }

    // Runs before the exact sweep against each candidate, which makes it the place to drop a shape
    // that is already overlapped at the start.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        if ((proxy->m_collisionFilterGroup & m_collisionFilterMask) == 0) return false;
        const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (ignoreTriggers_ && isTriggerObject(*o)) return false;
        bool inside = false;
        const btVector3 q = ShapeGeometry::closestPoint(*o, from_, &inside);
        // The small slack keeps a shape the sphere merely touches. With radius 0.5 the limit is
        // 0.4999: a wall 0.3 away is passed over, while one exactly 0.5 away can still be hit. A
        // start point inside the shape counts as overlap whatever the distance.
        const btScalar clear = radius_ - btScalar(1e-4);
        return !(inside || (q - from_).length2() < clear * clear);
    }

private:
    btVector3 from_;
    btScalar radius_;
    bool ignoreTriggers_;
};

// Every proxy whose shape touches the sphere.
class OverlapCallback : public btBroadphaseAabbCallback {
public:
    OverlapCallback(const btVector3& centre, btScalar radius, std::uint32_t mask, bool ignoreTriggers,
                    std::vector<BodyId>& out)
        : centre_(centre), radius_(radius), mask_(static_cast<int>(mask)), ignoreTriggers_(ignoreTriggers),
          out_(out) {}

    // The broadphase hands over whatever overlaps the sphere's bounding box, so touchesSphere is
    // needed to drop shapes that only reach into the box's corners.
    bool process(const btBroadphaseProxy* proxy) override {
        if ((proxy->m_collisionFilterGroup & mask_) == 0) return true;
        const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (ignoreTriggers_ && isTriggerObject(*o)) return true;
        if (ShapeGeometry::touchesSphere(*o, centre_, radius_)) out_.push_back(ContactTracker::bodyOf(*o));
        return true;
    }

private:
    btVector3 centre_;
    btScalar radius_;
    int mask_;
    bool ignoreTriggers_;
    // The caller's vector, appended to and not cleared here; it must outlive the query.
    std::vector<BodyId>& out_;
};

// ---- state -------------------------------------------------------------------------------

// Bullet's rigid bodies in blocks of 256, side by side rather than wherever the heap puts them
// among the scene's own objects: every step walks them all, and in order they stream through
// the cache as a bare Bullet world's bodies made in one loop do.
class RigidBodyPool {
public:
    // Builds the body in place in a pooled slot. It must go back through release and not through
    // delete, since the memory belongs to a block. The slot freed last is handed out first.
    btRigidBody* make(const btRigidBody::btRigidBodyConstructionInfo& info) {
        if (free_.empty()) grow();
        void* slot = free_.back();
        free_.pop_back();
        return new (slot) btRigidBody(info);
    }
    // Runs the destructor by hand and keeps the memory for the next make. Blocks are only freed
    // with the pool, which does not destroy bodies still handed out.
    void release(btRigidBody* body) {
        body->~btRigidBody();
        free_.push_back(body);
    }

private:
    // Bullet's vector types may use SIMD instructions that need 16-byte alignment.
    struct alignas(16) Slot {
        std::byte bytes[sizeof(btRigidBody)];
    };
    static constexpr std::size_t kBlock = 256;
    void grow() {
        blocks_.push_back(std::make_unique<Slot[]>(kBlock));
        for (std::size_t i = kBlock; i-- > 0;) free_.push_back(&blocks_.back()[i]); // taken lowest first
    }
    // Each block is its own allocation, so bodies keep their address when this vector grows.
    // Bullet holds raw pointers to them.
    std::vector<std::unique_ptr<Slot[]>> blocks_;
    std::vector<void*> free_;
};

// Gives a pooled rigid body back to its pool; a character's object is the heap's.
struct ObjectDelete {
    // Null for an object made with plain new, which is what a character has.
    RigidBodyPool* pool = nullptr;
    // The cast relies on a pool being set only for objects that really are btRigidBody, as
    // createBody does.
    void operator()(btCollisionObject* o) const {
        if (pool) pool->release(static_cast<btRigidBody*>(o));
        else delete o;
    }
};

// One slot of the body table, used again for later bodies. It owns the Bullet shape and object and
// keeps settings that must survive while the body is out of the world or of another type.
struct BodyRecord {
    // Outlives the body in the slot so old handles can be told apart. Zero means the slot was
    // never used, and no valid handle carries it.
    std::uint32_t generation = 0;
    bool live = false;
    BodyType type = BodyType::Static;
    Shape shape;
    // The Bullet object holds a plain pointer to this shape, so it has to be pointed at a new one
    // before the old is freed.
    std::unique_ptr<btCollisionShape> btShape;
    std::unique_ptr<btCollisionObject, ObjectDelete> object;
    // What the caller asked for; inWorld() tells whether Bullet holds the object at the moment.
    bool enabled = true;
    bool trigger = false;
    bool useGravity = true;
    int layer = 0;
    std::uint64_t userData = 0;
    // Kept while the body is static or kinematic, though Bullet is then given zero, so a switch to
    // dynamic can use it.
    float mass = 1.0f;
    float drag = 0.0f;
    float angularDrag = 0.05f;
    std::uint8_t constraints = Constraints::None;
    std::vector<BodyId> ignored; // partners of ignoreCollision, unset on removal

    // Character controllers only.
    CharacterSettings character;
    // Held here because the character's Bullet object is left unrotated; turning a character only
    // swings the centre offset.
    btQuaternion rotation = btQuaternion::getIdentity();
    // Measured by moveCharacter from the distance really covered.
    Vec3 velocity;
    // Outcome of the last move. Its Below bit also tells the next move that the character started
    // on the ground.
    std::uint8_t flags = CollisionFlags::None;
    std::vector<CharacterHit> hits;

    // Null for a character, whose object is a plain btCollisionObject that must not be cast.
    btRigidBody* rigid() const {
        return type == BodyType::Character ? nullptr : static_cast<btRigidBody*>(object.get());
    }
    // Bullet sets the broadphase handle on adding an object and clears it on removal, so no
    // separate flag has to be kept in step.
    bool inWorld() const { return object && object->getBroadphaseHandle() != nullptr; }
    // Where the shape's centre sits relative to the body's origin, in world axes.
    btVector3 worldOffset(const btQuaternion& r) const {
        const Vec3 c = type == BodyType::Character ? character.centre : shape.centre;
        // A centre of (0, 1, 0) on a body turned 90 degrees about Z gives (-1, 0, 0).
        return quatRotate(r, toBt(c));
    }
};

} // namespace

// Held by pointer and never moved, since the Bullet parts point at one another. Members are built
// in order and destroyed in reverse, so the world comes after the configuration, dispatcher,
// broadphase and solver it uses.
struct PhysicsWorld::Impl {
    // First, so that Bullet keeps everything below in its own blocks.
    struct Memory {
        Memory() { detail::BulletMemory::install(); }
    } memory;
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    PairFilter filter;

    RigidBodyPool pool; // outlives the records
    // Growing this vector moves the records, so a BodyRecord reference or pointer must not be kept
    // across allocate(). Bullet objects therefore store the slot number instead of a pointer.
    std::vector<BodyRecord> bodies;
    std::vector<std::uint32_t> freeSlots;
    std::size_t liveCount = 0;
    ContactTracker tracker;
    std::vector<ContactEvent> events;
    // By body slot: awake when the last step ended; quiet (asleep at both ends of it, or static),
    // whose pairs Bullet left alone in that step.
    std::vector<std::uint8_t> awake;
    // Not simply the opposite of awake: a body that fell asleep during the last step is neither
    // awake nor quiet.
    std::vector<std::uint8_t> quiet;
    // By body slot, the velocity as the last step began (what its collisions met): the one each
    // awake body had as the step before ended, taken while its record is at hand anyway, and
    // read afresh as the step begins for the few bodies pushed, woken or set going in between
    // (listed in `pushed`, some twice).
    std::vector<btVector3> velocityBefore;
    // Copied into velocityBefore when the next step starts.
    std::vector<btVector3> velocityAfter;
    // Slots and not handles, so an entry can outlive its body; noteVelocities checks each one
    // before using it.
    std::vector<std::uint32_t> pushed;
    // By body slot: where the shape's centre sits from the body's origin, in the body's axes.
    std::vector<btVector3> centres;
    std::vector<BodyId> movedDynamic; // awake at the start or the end of the last step
    std::vector<Pose> movedPoses;     // theirs, in the same order
    // The step length the bodies' current damping was worked out for.
    float dampingStep = kDefaultStep;
    btVector3 gravity{0, btScalar(-9.81), 0};

    Impl() {
        world.setGravity(gravity);
        world.getPairCache()->setOverlapFilterCallback(&filter);
        // Static bodies' bounds are refreshed when they are moved, not every step.
        world.setForceUpdateAllAabbs(false);
    }

    // The records, and with them the Bullet objects, are destroyed before the world. Taking the
    // objects out first keeps the world from holding pointers to freed bodies.
    ~Impl() {
        for (auto& b : bodies) {
            if (b.inWorld()) world.removeCollisionObject(b.object.get());
        }
    }

    BodyRecord* find(BodyId id) {
        // Generation 0 is the empty handle. A slot's first body has generation 1, so once it is
        // destroyed and the slot used again, the old handle carries 1 against the record's 2 and
        // finds nothing.
        if (id.generation == 0 || id.index >= bodies.size()) return nullptr;
        BodyRecord& b = bodies[id.index];
        return b.live && b.generation == id.generation ? &b : nullptr;
    }
    const BodyRecord* find(BodyId id) const { return const_cast<Impl*>(this)->find(id); }

    // As find, but throws where find gives null. The reference holds until a body is created or
    // this one is destroyed.
    BodyRecord& get(BodyId id, const char* what) {
        BodyRecord* b = find(id);
        if (!b) {
            fail(what, id.isNull() ? std::string("the body handle is empty")
                                   : "body handle (slot " + std::to_string(id.index) + ", generation " +
                                         std::to_string(id.generation) + ") names no live body");
        }
        return *b;
    }
    const BodyRecord& get(BodyId id, const char* what) const { return const_cast<Impl*>(this)->get(id, what); }

    BodyRecord& character(BodyId id, const char* what) {
        BodyRecord& b = get(id, what);
        if (b.type != BodyType::Character) fail(what, "the body is not a character controller");
        return b;
    }
    const BodyRecord& character(BodyId id, const char* what) const {
        return const_cast<Impl*>(this)->character(id, what);
    }

    // The body if it is dynamic; null for any other live body (velocities and forces leave those alone).
    BodyRecord* dynamic(BodyId id, const char* what) {
        // A dead handle still throws; only the body's type is let pass.
        BodyRecord& b = get(id, what);
        return b.type == BodyType::Dynamic ? &b : nullptr;
    }

    std::uint32_t allocate() {
        std::uint32_t slot;
        if (!freeSlots.empty()) {
            slot = freeSlots.back();
            freeSlots.pop_back();
        } else {
            slot = static_cast<std::uint32_t>(bodies.size());
            // May move every record, so no reference taken earlier survives this call.
            bodies.emplace_back();
        }
        BodyRecord& b = bodies[slot];
        // Computed before the reset below wipes it. When the counter wraps from 4294967295 to 0 it
        // goes on at 1, because 0 marks an empty handle.
        const std::uint32_t generation = b.generation + 1 == 0 ? 1 : b.generation + 1;
        b = BodyRecord{};
        b.generation = generation;
        b.live = true;
        ++liveCount;
        return slot;
    }

    // Does nothing for a body already in the world or disabled. The object's type flags, transform
    // and user index must be set beforehand, since Bullet and markActivity read them here.
    void addToWorld(BodyRecord& b) {
        if (b.inWorld() || !b.enabled) return;
        // Layer 3 becomes group 8. The mask of -1 passed along has every bit set.
        const int group = static_cast<int>(1u << b.layer);
        if (btRigidBody* rb = b.rigid()) {
            // Bullet decides here, from the static flag, whether the body joins its list of
            // non-static bodies. That is why a type change takes the body out and adds it again.
            world.addRigidBody(rb, group, -1);
            // Moving bodies fall asleep at rest as Bullet's do; whatever moves or pushes them
            // through the facade wakes them (and their neighbours, for a static body).
            if (b.type == BodyType::Static) {
                rb->forceActivationState(ISLAND_SLEEPING);
            } else {
                rb->forceActivationState(ACTIVE_TAG);
                rb->setDeactivationTime(0);
            }
            // Adding a body can make Bullet give it the world's gravity, so the record's own
            // choice is applied once more.
            applyGravity(b);
        } else {
            world.addCollisionObject(b.object.get(), group, -1);
            // Characters do not fall asleep, which is why wake() can pass them over.
            b.object->forceActivationState(DISABLE_DEACTIVATION);
        }
        markActivity(b, b.type != BodyType::Static);
        // Needs the broadphase proxy, so it comes after the body has been added. Sleepers the new
        // body touches must react to it.
        wakeAround(b);
    }

    // Waking comes before removal because wakeAround reads the bounds from the broadphase proxy,
    // which removal takes away.
    void removeFromWorld(BodyRecord& b, std::uint32_t slot) {
        if (b.inWorld()) {
            wakeAround(b); // what rested on it falls
            world.removeCollisionObject(b.object.get());
        }
        tracker.forget(slot);
    }

    void markActivity(const BodyRecord& b, bool isAwake) {
        const auto slot = static_cast<std::size_t>(b.object->getUserIndex());
        // The per-slot arrays grow together, so one length check covers them all. A first entry
        // for slot 7 makes each 8 long.
        if (awake.size() <= slot) {
            awake.resize(slot + 1, 0);
            quiet.resize(slot + 1, 0);
            velocityBefore.resize(slot + 1, btVector3(0, 0, 0));
            velocityAfter.resize(slot + 1, btVector3(0, 0, 0));
            centres.resize(slot + 1, btVector3(0, 0, 0));
        }
        centres[slot] = toBt(b.type == BodyType::Character ? b.character.centre : b.shape.centre);
        // Clears what an earlier body in this slot left behind. An awake body is also listed in
        // pushed, so its real velocity is read when the next step begins.
        velocityBefore[slot] = velocityAfter[slot] = btVector3(0, 0, 0);
        if (isAwake) pushed.push_back(static_cast<std::uint32_t>(slot));
        awake[slot] = isAwake ? 1 : 0;
        quiet[slot] = isAwake ? 0 : 1;
    }

    // Before a step: the velocities its collisions will report as met (a sleeping body's is zero).
    void noteVelocities() {
        // Both arrays are resized together in markActivity, so the copy fits.
        std::copy(velocityAfter.begin(), velocityAfter.end(), velocityBefore.begin());
        for (const std::uint32_t slot : pushed) {
            // The body may have been destroyed or disabled since it was listed. If the slot has a
            // new body by now, reading that one's velocity is just as right.
            if (slot >= bodies.size() || !bodies[slot].live || !bodies[slot].inWorld()) continue;
            if (const btRigidBody* rb = bodies[slot].rigid()) velocityBefore[slot] = rb->getLinearVelocity();
        }
        pushed.clear();
    }

    // After a step: which bodies slept through it.
    void noteActivity() {
        // Both lists are rebuilt each step, which ends the use of spans handed out earlier.
        movedDynamic.clear();
        movedPoses.clear();
        // Holds kinematic bodies as well as dynamic ones. Static bodies are not in it, so their
        // activity entries stay as markActivity set them.
        const auto& nonStatic = world.getNonStaticRigidBodies();
        for (int i = 0; i < nonStatic.size(); ++i) {
            const btRigidBody* rb = nonStatic[i];
            const auto slot = static_cast<std::size_t>(rb->getUserIndex());
            const std::uint8_t now = rb->isActive() ? 1 : 0;
            // awake[slot] still holds the state from before the step, so a body that has just
            // fallen asleep is listed one last time and its resting pose is not missed. Kinematic
            // bodies are left out of the lists.
            if ((now || awake[slot]) && !rb->isKinematicObject()) {
                movedDynamic.push_back(ContactTracker::bodyOf(*rb));
                const btQuaternion r = rb->getWorldTransform().getRotation();
                const btVector3& centre = centres[slot];
                // Turns Bullet's centre position back into the body's origin, as poseOf does, but
                // skips the rotation for the common centre of zero.
                const btVector3 offset = centre.isZero() ? centre : quatRotate(r, centre);
                movedPoses.push_back(Pose{fromBt(rb->getWorldTransform().getOrigin() - offset), fromBt(r)});
            }
            if (now) velocityAfter[slot] = rb->getLinearVelocity();
            else if (awake[slot]) velocityAfter[slot] = btVector3(0, 0, 0); // fell asleep
            // Must come before awake is overwritten: asleep at both ends gives 1, asleep at only
            // one end gives 0.
            quiet[slot] = !now && !awake[slot];
            awake[slot] = now;
        }
    }

    // Leaves alone what cannot usefully be woken: static bodies, characters (always active) and
    // bodies out of the world.
    void wake(BodyRecord& b) {
        if (b.type == BodyType::Static || b.type == BodyType::Character || !b.inWorld()) return;
        // The argument forces it, since Bullet otherwise does not activate kinematic bodies.
        b.object->activate(true);
        // Callers may change the velocity right after this. The list is only read when the step
        // begins, so that change is still caught.
        pushed.push_back(static_cast<std::uint32_t>(b.object->getUserIndex()));
    }

    // Wakes every moving body whose bounds touch this body's (a static body moved, changed or
    // went away under them).
    void wakeAround(BodyRecord& b) {
        // Without a proxy there are no bounds to search with, so callers removing a body must call
        // this first.
        if (!b.inWorld()) return;
        struct Waker : btBroadphaseAabbCallback {
            const btCollisionObject* self;
            bool process(const btBroadphaseProxy* proxy) override {
                auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
                if (o != self && !o->isStaticObject() && !o->isActive()) o->activate(true);
                return true;
            }
        } waker;
        waker.self = b.object.get();
        const btBroadphaseProxy* proxy = b.object->getBroadphaseHandle();
        // Resting bodies may leave a small gap, so the bounds are widened by 0.05 on each side to
        // reach them.
        const btVector3 margin(btScalar(0.05), btScalar(0.05), btScalar(0.05));
        broadphase.aabbTest(proxy->m_aabbMin - margin, proxy->m_aabbMax + margin, waker);
    }

    // Call it after the mass is set, because Bullet turns the acceleration into a force using the
    // body's mass.
    void applyGravity(BodyRecord& b) {
        btRigidBody* rb = b.rigid();
        if (!rb) return;
        if (b.type == BodyType::Dynamic && b.useGravity) {
            rb->setFlags(rb->getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
            rb->setGravity(gravity);
        } else {
            // With this flag Bullet does not put the world's gravity back when the body is added
            // or the world's gravity changes.
            rb->setFlags(rb->getFlags() | BT_DISABLE_WORLD_GRAVITY);
            rb->setGravity(btVector3(0, 0, 0));
        }
    }

    // The result holds for the current dampingStep only, so step() calls this again when dt
    // changes.
    void applyDamping(BodyRecord& b) {
        if (btRigidBody* rb = b.rigid()) {
            rb->setDamping(bulletDamping(b.drag, dampingStep), bulletDamping(b.angularDrag, dampingStep));
        }
    }

    void applyConstraints(BodyRecord& b) {
        btRigidBody* rb = b.rigid();
        if (!rb) return;
        // A factor of 0 makes Bullet drop forces and impulses along that world axis, and 1 lets
        // them through. FreezePositionY alone gives a linear factor of (1, 0, 1).
        const auto factor = [&](std::uint8_t bit) { return (b.constraints & bit) ? btScalar(0) : btScalar(1); };
        rb->setLinearFactor(btVector3(factor(Constraints::FreezePositionX), factor(Constraints::FreezePositionY),
                                      factor(Constraints::FreezePositionZ)));
        rb->setAngularFactor(btVector3(factor(Constraints::FreezeRotationX), factor(Constraints::FreezeRotationY),
                                       factor(Constraints::FreezeRotationZ)));
    }

    // Mass, inertia and the static / kinematic flags for the record's type. Call out of the world.
    void applyType(BodyRecord& b) {
        btRigidBody* rb = b.rigid();
        // Clears only the two type bits, so the trigger flag survives a change of type.
        int flags = rb->getCollisionFlags() &
                    ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT);
        if (b.type == BodyType::Dynamic) {
            btVector3 inertia(0, 0, 0);
            b.btShape->calculateLocalInertia(b.mass, inertia);
            rb->setCollisionFlags(flags);
            rb->setMassProps(b.mass, inertia);
        } else {
            // Bullet marks a body of zero mass as static by itself, so the flags are written after
            // this call. The other way round, a kinematic body would count as static too.
            rb->setMassProps(0, btVector3(0, 0, 0));
            flags |= b.type == BodyType::Static ? btCollisionObject::CF_STATIC_OBJECT
                                                : btCollisionObject::CF_KINEMATIC_OBJECT;
            rb->setCollisionFlags(flags);
            // Drops whatever speed the body had while dynamic, so it does not go on reporting it.
            rb->setLinearVelocity(btVector3(0, 0, 0));
            rb->setAngularVelocity(btVector3(0, 0, 0));
        }
        // The world-space inertia is derived from the local inertia just set and the body's
        // rotation, so it has to be worked out again.
        rb->updateInertiaTensor();
        // A kinematic body's motion over a step runs from its last transform; start it at rest.
        if (b.type == BodyType::Kinematic) rb->setInterpolationWorldTransform(rb->getWorldTransform());
        applyGravity(b);
        applyConstraints(b);
        applyDamping(b);
    }

    void setTrigger(BodyRecord& b, bool trigger) {
        b.trigger = trigger;
        // Starts from the present flags so that the static and kinematic bits are kept.
        int flags = b.object->getCollisionFlags();
        if (trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
        else flags &= ~btCollisionObject::CF_NO_CONTACT_RESPONSE;
        b.object->setCollisionFlags(flags);
    }

    btQuaternion rotationOf(const BodyRecord& b) const {
        return b.type == BodyType::Character ? b.rotation : b.object->getWorldTransform().getRotation();
    }

    // The inverse of place(). A body at (5, 0, 0) with shape centre (0, 1, 0) and no rotation has
    // its Bullet object at (5, 1, 0), and subtracting the offset gives (5, 0, 0) back.
    Pose poseOf(const BodyRecord& b) const {
        const btQuaternion r = rotationOf(b);
        const btVector3 centre = b.object->getWorldTransform().getOrigin();
        return Pose{fromBt(centre - b.worldOffset(r)), fromBt(r)};
    }

    void place(BodyRecord& b, const btVector3& position, const btQuaternion& rotation) {
        // A static body wakes its neighbours here, at the old place, and again at the end, at the
        // new one: what rested on it must fall and what it now touches must react.
        if (b.type == BodyType::Static) wakeAround(b);
        else wake(b);
        const btVector3 centre = position + b.worldOffset(rotation);
        if (b.type == BodyType::Character) {
            b.rotation = rotation;
            // The capsule stays upright; only the position of its centre depends on the rotation.
            b.object->setWorldTransform(transformOf(btQuaternion::getIdentity(), centre));
        } else {
            btRigidBody* rb = b.rigid();
            const btTransform t = transformOf(rotation, centre);
            rb->setWorldTransform(t);
            // A kinematic body keeps its previous transform as the start of its motion, so the
            // step gives it the velocity of the move; everything else simply jumps.
            if (b.type != BodyType::Kinematic) rb->setInterpolationWorldTransform(t);
        }
        refreshBounds(b);
        if (b.type == BodyType::Static) wakeAround(b);
    }

    void refreshBounds(BodyRecord& b) {
        // Bullet does not refresh static bodies' bounds each step in this world, and queries made
        // before the next step need the new bounds for any body.
        if (b.inWorld()) world.updateSingleAabb(b.object.get());
    }

    // Swaps in a new Bullet shape, keeping the body's pose.
    void replaceShape(BodyRecord& b, std::unique_ptr<btCollisionShape> shape, const Pose& keep) {
        // The object is pointed at the new shape before the next line frees the old one. Callers
        // read keep before they change the record's centre, because poseOf depends on it.
        b.object->setCollisionShape(shape.get());
        b.btShape = std::move(shape);
        if (b.inWorld()) {
            // Cached collision algorithms belong to the old shape.
            broadphase.getOverlappingPairCache()->cleanProxyFromPairs(b.object->getBroadphaseHandle(), &dispatcher);
        }
        // Inertia depends on the shape, so the same mass spread over a new shape needs new values.
        if (b.type == BodyType::Dynamic) {
            btVector3 inertia(0, 0, 0);
            b.btShape->calculateLocalInertia(b.mass, inertia);
            b.rigid()->setMassProps(b.mass, inertia);
            b.rigid()->updateInertiaTensor();
        }
        const btQuaternion r = toBt(keep.rotation);
        // With the body at (0, 2, 0) and a centre changed from zero to (0, 1, 0), the Bullet
        // object moves to (0, 3, 0) while the pose still reads (0, 2, 0).
        const btVector3 centre = toBt(keep.position) + b.worldOffset(r);
        if (b.type == BodyType::Character) {
            b.object->setWorldTransform(transformOf(btQuaternion::getIdentity(), centre));
        } else {
            b.rigid()->setWorldTransform(transformOf(r, centre));
            // Set for kinematic bodies as well, unlike in place(), so a shift of the centre is not
            // taken for motion.
            b.rigid()->setInterpolationWorldTransform(transformOf(r, centre));
        }
        refreshBounds(b);
        wake(b);
        // Comes after the bounds are refreshed, so the search uses the new shape's size.
        wakeAround(b);
    }

    btScalar reach(const btVector3& origin, float maxDistance) const {
        btVector3 lo, hi;
        broadphase.getBroadphaseAabb(lo, hi);
        // Takes the farther side on each axis, which also works for an origin outside the bounds.
        // Bounds of -10..10 seen from the middle give 17.3, plus 1 of slack, so an infinite
        // distance becomes 18.3 while a distance of 5 stays 5.
        const btVector3 farthest(std::max(std::abs(origin.x() - lo.x()), std::abs(origin.x() - hi.x())),
                                 std::max(std::abs(origin.y() - lo.y()), std::abs(origin.y() - hi.y())),
                                 std::max(std::abs(origin.z() - lo.z()), std::abs(origin.z() - hi.z())));
        // Nothing lies farther than the farthest corner of the world's bounds, so an unlimited
        // query stops there instead of sending Bullet a ray of enormous length.
        return std::min<btScalar>(maxDistance, farthest.length() + btScalar(1));
    }

    // Clears both Bullet lists and both records, since the two sides must agree. It erases from
    // a.ignored, so a caller must not be looping over that vector.
    void unignore(BodyRecord& a, BodyRecord& b) {
        a.object->setIgnoreCollisionCheck(b.object.get(), false);
        b.object->setIgnoreCollisionCheck(a.object.get(), false);
        const BodyId idA = ContactTracker::bodyOf(*a.object);
        const BodyId idB = ContactTracker::bodyOf(*b.object);
        std::erase(a.ignored, idB);
        std::erase(b.ignored, idA);
    }
};

// ---- world -------------------------------------------------------------------------------

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {}
// Defined here because destroying the unique_ptr needs the complete Impl type.
PhysicsWorld::~PhysicsWorld() = default;
// Only the pointer changes hands, so Bullet's internal pointers, handles and spans stay good. The
// moved-from world has no Impl and can only be assigned to or destroyed.
PhysicsWorld::PhysicsWorld(PhysicsWorld&&) noexcept = default;
PhysicsWorld& PhysicsWorld::operator=(PhysicsWorld&&) noexcept = default;

void PhysicsWorld::setGravity(Vec3 gravity) {
    checkFinite("setGravity", "gravity", gravity);
    impl_->gravity = toBt(gravity);
    impl_->world.setGravity(impl_->gravity);
    // Bullet's own setGravity passes over sleeping bodies and those out of the world, so each
    // dynamic body is set here and woken to feel the change.
    for (auto& b : impl_->bodies) {
        if (b.live && b.type == BodyType::Dynamic) {
            impl_->applyGravity(b);
            impl_->wake(b);
        }
    }
}

Vec3 PhysicsWorld::gravity() const { return fromBt(impl_->gravity); }

void PhysicsWorld::step(float dt) {
    if (!std::isfinite(dt) || dt <= 0.0f) fail("step", "the time step must be a finite number > 0");
    Impl& w = *impl_;
    // The damping value depends on the step length, so a caller who varies dt pays for this loop
    // at each change. A steady dt skips it.
    if (dt != w.dampingStep) {
        w.dampingStep = dt;
        for (auto& b : w.bodies) {
            if (b.live && b.type == BodyType::Dynamic) w.applyDamping(b);
        }
    }
    // Has to run before Bullet does, because the collisions in the step change the velocities.
    w.noteVelocities();
    // Zero substeps makes Bullet advance by exactly dt in one go, with no time saved up and no
    // interpolated transforms.
    w.world.stepSimulation(dt, 0, dt);
    w.noteActivity();
    w.events.clear();
    // Reads the quiet flags noteActivity has just written, so the two calls cannot be swapped.
    w.tracker.update(w.dispatcher, w.events, w.quiet);
}

// The list is rebuilt by each step, so the span is good until the next one.
std::span<const ContactEvent> PhysicsWorld::events() const { return impl_->events; }

// ---- bodies ------------------------------------------------------------------------------

BodyId PhysicsWorld::createBody(const BodyDesc& desc) {
    const char* what = "createBody";
    if (desc.type == BodyType::Character) fail(what, "character controllers are made with createCharacter");
    checkLayer(what, desc.layer);
    checkFinite(what, "position", desc.pose.position);
    const btQuaternion rotation = checkedRotation(what, desc.pose.rotation);
    if (desc.type != BodyType::Static) checkMass(what, desc.mass);
    if (desc.type != BodyType::Static && desc.shape.type == ShapeType::Heightfield) fail(what, kStaticHeightfield);
    checkDrag(what, desc.drag);
    checkDrag(what, desc.angularDrag);
    checkFinite(what, "friction", desc.friction);
    checkFinite(what, "restitution", desc.restitution);
    // Built before a slot is allocated: if this throws, as the checks above may, the table is
    // unchanged.
    auto shape = ShapeGeometry::makeShape(desc.shape, "PhysicsWorld::createBody");

    Impl& w = *impl_;
    const std::uint32_t slot = w.allocate();
    BodyRecord& b = w.bodies[slot];
    b.type = desc.type;
    b.shape = desc.shape;
    b.btShape = std::move(shape);
    b.enabled = desc.enabled;
    b.useGravity = desc.useGravity;
    b.layer = desc.layer;
    b.userData = desc.userData;
    // A static body's mass is not checked, so a valid 1 is stored in case it is made dynamic
    // later.
    b.mass = desc.type == BodyType::Static ? 1.0f : desc.mass;
    b.drag = desc.drag;
    b.angularDrag = desc.angularDrag;
    b.constraints = desc.constraints;

    // Starts with zero mass and no inertia; applyType fills in the real values below.
    btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, b.btShape.get());
    info.m_friction = desc.friction;
    info.m_restitution = desc.restitution;
    btRigidBody* rb = w.pool.make(info);
    // The deleter carries the pool, so resetting the record returns the body to its slot there.
    b.object = std::unique_ptr<btCollisionObject, ObjectDelete>(rb, ObjectDelete{&w.pool});
    // Slot and generation travel with the Bullet object, so callbacks that only see the object can
    // rebuild its BodyId.
    rb->setUserIndex(static_cast<int>(slot));
    rb->setUserIndex2(static_cast<int>(b.generation));
    w.setTrigger(b, desc.isTrigger);
    // Placed first because applyType reads the transform for the inertia and for a kinematic
    // body's start of motion. Adding comes last, since Bullet takes bounds and type from the
    // finished object.
    w.place(b, toBt(desc.pose.position), rotation);
    w.applyType(b);
    w.addToWorld(b);
    return BodyId{slot, b.generation};
}

void PhysicsWorld::destroyBody(BodyId id) {
    Impl& w = *impl_;
    BodyRecord& b = w.get(id, "destroyBody");
    w.removeFromWorld(b, id.index);
    // Loops over a copy because unignore erases entries from b.ignored. Clearing the partners
    // keeps them from holding a pointer to a freed object.
    for (const BodyId partner : std::vector<BodyId>(b.ignored)) {
        if (BodyRecord* p = w.find(partner)) w.unignore(b, *p);
    }
    // Carried over the reset so the next allocate() counts on from it. Otherwise an old handle
    // could match the slot's next body.
    const std::uint32_t generation = b.generation;
    // Frees the shape and gives the Bullet object back to the pool or the heap.
    b = BodyRecord{};
    b.generation = generation;
    w.freeSlots.push_back(id.index);
    --w.liveCount;
}

bool PhysicsWorld::isValid(BodyId id) const { return impl_->find(id) != nullptr; }

std::size_t PhysicsWorld::bodyCount() const { return impl_->liveCount; }

BodyType PhysicsWorld::bodyType(BodyId id) const { return impl_->get(id, "bodyType").type; }

void PhysicsWorld::setBodyType(BodyId id, BodyType type) {
    const char* what = "setBodyType";
    Impl& w = *impl_;
    BodyRecord& b = w.get(id, what);
    if (b.type == BodyType::Character || type == BodyType::Character) {
        fail(what, "a body cannot become or stop being a character controller");
    }
    if (b.type == type) return;
    // Only a static body can have a height field, so any real change of type would be one it
    // cannot take.
    if (b.shape.type == ShapeType::Heightfield) fail(what, kStaticHeightfield);
    // Bullet sorts bodies by type when they are added, so one in the world is taken out, changed
    // and added again. A disabled body is only changed and goes in when it is enabled.
    const bool wasIn = b.inWorld();
    if (wasIn) {
        w.wakeAround(b);
        w.world.removeCollisionObject(b.object.get());
    }
    b.type = type;
    w.applyType(b);
    if (wasIn) w.addToWorld(b);
}

Shape PhysicsWorld::shape(BodyId id) const {
    const BodyRecord& b = impl_->get(id, "shape");
    if (b.type == BodyType::Character) {
        return Shape::capsule(b.character.radius, b.character.height, b.character.centre);
    }
    return b.shape;
}

void PhysicsWorld::setShape(BodyId id, const Shape& shape) {
    const char* what = "setShape";
    Impl& w = *impl_;
    BodyRecord& b = w.get(id, what);
    if (b.type == BodyType::Character) fail(what, "a character controller's shape comes from its settings");
    if (b.type != BodyType::Static && shape.type == ShapeType::Heightfield) fail(what, kStaticHeightfield);
    // If this throws, the body still has its old shape untouched.
    auto fresh = ShapeGeometry::makeShape(shape, "PhysicsWorld::setShape");
    // Taken before the shape's centre changes, since the pose is worked out from it.
    const Pose keep = w.poseOf(b);
    b.shape = shape;
    // noteActivity uses this copy for the poses of moved bodies. A body not yet added to the world
    // may have no entry, and markActivity fills it in later.
    if (id.index < w.centres.size()) w.centres[id.index] = toBt(shape.centre);
    w.replaceShape(b, std::move(fresh), keep);
}

bool PhysicsWorld::isEnabled(BodyId id) const { return impl_->get(id, "isEnabled").enabled; }

// A disabled body keeps its record, pose and Bullet object. It is only absent from the world, so
// steps and broadphase queries do not see it.
void PhysicsWorld::setEnabled(BodyId id, bool enabled) {
    Impl& w = *impl_;
    BodyRecord& b = w.get(id, "setEnabled");
    if (b.enabled == enabled) return;
    b.enabled = enabled;
    if (enabled) w.addToWorld(b);
    else w.removeFromWorld(b, id.index);
}

bool PhysicsWorld::isSleeping(BodyId id) const {
    const BodyRecord& b = impl_->get(id, "isSleeping");
    // A static body counts as asleep even when disabled; any other disabled body does not.
    return b.type == BodyType::Static || (b.inWorld() && !b.object->isActive());
}

void PhysicsWorld::wakeUp(BodyId id) { impl_->wake(impl_->get(id, "wakeUp")); }

// Looks at the slot alone, without checking the generation or throwing. A slot with no entry
// counts as moved, and so does a body that was awake but stayed where it was.
bool PhysicsWorld::movedInLastStep(BodyId id) const {
    return id.index >= impl_->quiet.size() || !impl_->quiet[id.index];
}

bool PhysicsWorld::isTrigger(BodyId id) const { return impl_->get(id, "isTrigger").trigger; }

void PhysicsWorld::setTrigger(BodyId id, bool trigger) {
    BodyRecord& b = impl_->get(id, "setTrigger");
    if (b.type == BodyType::Character) fail("setTrigger", "a character controller cannot be a trigger");
    impl_->setTrigger(b, trigger);
    impl_->wake(b);
    // Bodies asleep on this one must notice when it stops or starts holding them up.
    impl_->wakeAround(b);
}

int PhysicsWorld::layer(BodyId id) const { return impl_->get(id, "layer").layer; }

void PhysicsWorld::setLayer(BodyId id, int layer) {
    checkLayer("setLayer", layer);
    BodyRecord& b = impl_->get(id, "setLayer");
    b.layer = layer;
    // Queries read the group from the proxy, so it is changed in place. Pairs need no rebuilding,
    // because PairFilter does not look at layers.
    if (b.inWorld()) b.object->getBroadphaseHandle()->m_collisionFilterGroup = static_cast<int>(1u << layer);
    impl_->wake(b);
    impl_->wakeAround(b);
}

std::uint64_t PhysicsWorld::userData(BodyId id) const { return impl_->get(id, "userData").userData; }

void PhysicsWorld::setUserData(BodyId id, std::uint64_t data) { impl_->get(id, "setUserData").userData = data; }

Pose PhysicsWorld::pose(BodyId id) const { return impl_->poseOf(impl_->get(id, "pose")); }

// Lines up by index with movedDynamicPoses and holds until the next step. A body destroyed since
// then is still listed.
std::span<const BodyId> PhysicsWorld::movedDynamicBodies() const { return impl_->movedDynamic; }

std::span<const Pose> PhysicsWorld::movedDynamicPoses() const { return impl_->movedPoses; }

void PhysicsWorld::setPose(BodyId id, const Pose& pose) {
    const char* what = "setPose";
    BodyRecord& b = impl_->get(id, what);
    checkFinite(what, "position", pose.position);
    impl_->place(b, toBt(pose.position), checkedRotation(what, pose.rotation));
}

void PhysicsWorld::setPosition(BodyId id, Vec3 position) {
    const char* what = "setPosition";
    BodyRecord& b = impl_->get(id, what);
    checkFinite(what, "position", position);
    // The rotation is read back and passed on, so the offset of the centre is worked out for the
    // body as it stands.
    impl_->place(b, toBt(position), impl_->rotationOf(b));
}

void PhysicsWorld::setRotation(BodyId id, Quat rotation) {
    const char* what = "setRotation";
    BodyRecord& b = impl_->get(id, what);
    const btQuaternion r = checkedRotation(what, rotation);
    // The position is read before the body turns, so it turns about its own origin and not about
    // the centre of its shape.
    impl_->place(b, toBt(impl_->poseOf(b).position), r);
}

Vec3 PhysicsWorld::closestPoint(BodyId id, Vec3 point) const {
    const BodyRecord& b = impl_->get(id, "closestPoint");
    checkFinite("closestPoint", "point", point);
    // Uses the Bullet object directly and not the broadphase, so it works for a disabled body too.
    return fromBt(ShapeGeometry::closestPoint(*b.object, toBt(point)));
}

Vec3 PhysicsWorld::worldCentreOfMass(BodyId id) const {
    // The Bullet object's origin is the shape's centre, so no offset is applied here.
    return fromBt(impl_->get(id, "worldCentreOfMass").object->getWorldTransform().getOrigin());
}

// ---- rigid bodies ------------------------------------------------------------------------

float PhysicsWorld::mass(BodyId id) const {
    const BodyRecord& b = impl_->get(id, "mass");
    // Reports 0 where mass has no meaning, though the record still holds a value. A kinematic body
    // reports the stored mass.
    return b.type == BodyType::Static || b.type == BodyType::Character ? 0.0f : b.mass;
}

void PhysicsWorld::setMass(BodyId id, float mass) {
    const char* what = "setMass";
    checkMass(what, mass);
    Impl& w = *impl_;
    BodyRecord& b = w.get(id, what);
    if (b.type == BodyType::Character) fail(what, "a character controller has no mass");
    // For a static or kinematic body this is all that happens; applyType uses the value if the
    // body becomes dynamic.
    b.mass = mass;
    if (b.type == BodyType::Dynamic) {
        btVector3 inertia(0, 0, 0);
        b.btShape->calculateLocalInertia(mass, inertia);
        b.rigid()->setMassProps(mass, inertia);
        b.rigid()->updateInertiaTensor();
        w.applyGravity(b);
        w.wake(b);
    }
}

bool PhysicsWorld::useGravity(BodyId id) const { return impl_->get(id, "useGravity").useGravity; }

void PhysicsWorld::setUseGravity(BodyId id, bool use) {
    BodyRecord& b = impl_->get(id, "setUseGravity");
    // On a kinematic or static body the choice is only remembered and takes effect when the body
    // becomes dynamic.
    b.useGravity = use;
    impl_->applyGravity(b);
    impl_->wake(b);
}

float PhysicsWorld::drag(BodyId id) const { return impl_->get(id, "drag").drag; }

void PhysicsWorld::setDrag(BodyId id, float drag) {
    checkDrag("setDrag", drag);
    BodyRecord& b = impl_->get(id, "setDrag");
    b.drag = drag;
    // The body is not woken; the new damping counts whenever it next moves.
    impl_->applyDamping(b);
}

float PhysicsWorld::angularDrag(BodyId id) const { return impl_->get(id, "angularDrag").angularDrag; }

void PhysicsWorld::setAngularDrag(BodyId id, float drag) {
    checkDrag("setAngularDrag", drag);
    BodyRecord& b = impl_->get(id, "setAngularDrag");
    b.angularDrag = drag;
    impl_->applyDamping(b);
}

std::uint8_t PhysicsWorld::constraints(BodyId id) const { return impl_->get(id, "constraints").constraints; }

void PhysicsWorld::setConstraints(BodyId id, std::uint8_t constraints) {
    BodyRecord& b = impl_->get(id, "setConstraints");
    b.constraints = constraints;
    impl_->applyConstraints(b);
    // A body held still by a frozen axis may be asleep and has to start moving once the axis is
    // freed.
    impl_->wake(b);
}

Vec3 PhysicsWorld::velocity(BodyId id) const {
    const BodyRecord& b = impl_->get(id, "velocity");
    if (b.type == BodyType::Character) return b.velocity;
    return fromBt(b.rigid()->getLinearVelocity());
}

// For a body that hit a floor at 5 downwards this still gives -5 on Y after the step, while
// velocity() gives what the collision left. A character reports the speed of its last move.
Vec3 PhysicsWorld::velocityBeforeStep(BodyId id) const {
    const BodyRecord& b = impl_->get(id, "velocityBeforeStep");
    if (b.type == BodyType::Character) return b.velocity;
    if (b.type == BodyType::Static) return {};
    const auto slot = static_cast<std::size_t>(id.index);
    // A body that was never in the world may have no entry yet and reads as zero.
    return slot < impl_->velocityBefore.size() ? fromBt(impl_->velocityBefore[slot]) : Vec3{};
}

void PhysicsWorld::setVelocity(BodyId id, Vec3 velocity) {
    const char* what = "setVelocity";
    checkFinite(what, "velocity", velocity);
    if (BodyRecord* b = impl_->dynamic(id, what)) {
        b->rigid()->setLinearVelocity(toBt(velocity));
        // Listed even for a zero velocity, so a body stopped between steps is not reported with
        // the speed it had before. A non-zero velocity lists it twice, which does no harm.
        impl_->pushed.push_back(id.index);
        // Setting zero on a sleeping body leaves it asleep.
        if (!toBt(velocity).isZero()) impl_->wake(*b);
    }
}

Vec3 PhysicsWorld::angularVelocity(BodyId id) const {
    const BodyRecord& b = impl_->get(id, "angularVelocity");
    if (b.type == BodyType::Character) return Vec3{};
    return fromBt(b.rigid()->getAngularVelocity());
}

void PhysicsWorld::setAngularVelocity(BodyId id, Vec3 angularVelocity) {
    const char* what = "setAngularVelocity";
    checkFinite(what, "angular velocity", angularVelocity);
    if (BodyRecord* b = impl_->dynamic(id, what)) {
        b->rigid()->setAngularVelocity(toBt(angularVelocity));
        // Only linear velocities are kept for velocityBeforeStep, so no separate entry in pushed
        // is needed.
        if (!toBt(angularVelocity).isZero()) impl_->wake(*b);
    }
}

void PhysicsWorld::addForce(BodyId id, Vec3 force, ForceMode mode) {
    const char* what = "addForce";
    checkFinite(what, "force", force);
    BodyRecord* b = impl_->dynamic(id, what);
    if (!b) return;
    // Multiplying by mass cancels Bullet's later division: an acceleration of 5 on a mass of 2 is
    // passed on as a force of 10.
    const btVector3 f = toBt(force) * (ignoresMass(mode) ? b->mass : 1.0f);
    // Returns before the wake, so calling this each frame with zero does not keep the body from
    // sleeping.
    if (f.isZero()) return;
    impl_->wake(*b);
    if (actsAtOnce(mode)) b->rigid()->applyCentralImpulse(f);
    else b->rigid()->applyCentralForce(f);
}

void PhysicsWorld::addTorque(BodyId id, Vec3 torque, ForceMode mode) {
    const char* what = "addTorque";
    checkFinite(what, "torque", torque);
    BodyRecord* b = impl_->dynamic(id, what);
    if (!b) return;
    btRigidBody* rb = b->rigid();
    btVector3 t = toBt(torque);
    if (ignoresMass(mode)) {
        // Scale by the world inertia so the mass distribution drops out.
        const btMatrix3x3& basis = rb->getWorldTransform().getBasis();
        // Inertia is known per axis of the body, so the torque is turned into body axes, scaled
        // there and turned back. Unrotated, with an inertia of 2 about X, (3, 0, 0) becomes (6, 0,
        // 0) and gives an angular acceleration of 3.
        const btVector3 local = basis.transpose() * t;
        t = basis * (local * rb->getLocalInertia());
    }
    if (t.isZero()) return;
    impl_->wake(*b);
    if (actsAtOnce(mode)) rb->applyTorqueImpulse(t);
    else rb->applyTorque(t);
}

void PhysicsWorld::addForceAtPosition(BodyId id, Vec3 force, Vec3 position, ForceMode mode) {
    const char* what = "addForceAtPosition";
    checkFinite(what, "force", force);
    checkFinite(what, "position", position);
    BodyRecord* b = impl_->dynamic(id, what);
    if (!b) return;
    btRigidBody* rb = b->rigid();
    // The lever arm from the centre of mass, in world axes. A force whose line passes through the
    // centre gives no turn.
    const btVector3 rel = toBt(position) - rb->getCenterOfMassPosition();
    // Only the mass is cancelled in the mass-free modes; how much the body turns still depends on
    // its inertia.
    const btVector3 f = toBt(force) * (ignoresMass(mode) ? b->mass : 1.0f);
    if (f.isZero()) return;
    impl_->wake(*b);
    if (actsAtOnce(mode)) rb->applyImpulse(f, rel);
    else rb->applyForce(f, rel);
}

void PhysicsWorld::addExplosionForce(BodyId id, float force, Vec3 centre, float radius, float upwardsModifier,
                                     ForceMode mode) {
    const char* what = "addExplosionForce";
    checkFinite(what, "force", force);
    checkFinite(what, "centre", centre);
    checkFinite(what, "upwards modifier", upwardsModifier);
    checkRadius(what, radius);
    BodyRecord* b = impl_->dynamic(id, what);
    if (!b || !b->inWorld()) return;
    btRigidBody* rb = b->rigid();

    const btVector3 c = toBt(centre);
    bool inside = false;
    // Distance is measured to the nearest point of the body, which is also where the push is
    // applied, so an off-centre blast makes it spin. With the blast inside the shape, the centre
    // of mass is used instead.
    btVector3 at = ShapeGeometry::closestPoint(*rb, c, &inside);
    if (inside) at = rb->getCenterOfMassPosition();
    const btScalar distance = (at - c).length();
    if (radius > 0.0f && distance > radius) return;
    // Falls off in a straight line: radius 10 and distance 4 leave 0.6, so a force of 100 pushes
    // with 60. A radius of 0 means full force at any distance.
    const btScalar falloff = radius > 0.0f ? 1 - distance / radius : 1;

    // Lowering the apparent source tilts the push upwards without changing the falloff, which was
    // measured from the real centre. A point 3 along X with a modifier of 4 is pushed along (0.6,
    // 0.8, 0).
    const btVector3 apparent = c - btVector3(0, upwardsModifier, 0);
    btVector3 dir = at - apparent;
    if (dir.length2() < btScalar(1e-12)) return; // the centre sits on the point: no direction
    dir.normalize();
    const btVector3 push = dir * (force * falloff);
    // Mass scaling, waking and the exit for a zero push are left to this call.
    addForceAtPosition(id, fromBt(push), fromBt(at), mode);
}

void PhysicsWorld::ignoreCollision(BodyId a, BodyId b, bool ignore) {
    const char* what = "ignoreCollision";
    Impl& w = *impl_;
    BodyRecord& ra = w.get(a, what);
    BodyRecord& rb = w.get(b, what);
    if (a == b) return;
    const bool ignored = std::find(ra.ignored.begin(), ra.ignored.end(), b) != ra.ignored.end();
    // Already as asked, so the lists do not gain duplicates.
    if (ignore == ignored) return;
    w.wake(ra);
    w.wake(rb);
    if (ignore) {
        // Both sides are recorded, for PairFilter to read and for destroyBody to undo.
        ra.object->setIgnoreCollisionCheck(rb.object.get(), true);
        rb.object->setIgnoreCollisionCheck(ra.object.get(), true);
        ra.ignored.push_back(b);
        rb.ignored.push_back(a);
        if (ra.inWorld() && rb.inWorld()) {
            // The filter is only asked when a pair is formed, so one that already exists has to be
            // removed by hand.
            w.broadphase.getOverlappingPairCache()->removeOverlappingPair(
                ra.object->getBroadphaseHandle(), rb.object->getBroadphaseHandle(), &w.dispatcher);
        }
    } else {
        w.unignore(ra, rb);
        // The broadphase only pairs proxies when they move or are added: re-add one of the two so
        // a pair that already overlaps is found again on the next step.
        BodyRecord& again = rb.type != BodyType::Static ? rb : ra;
        // If it is out of the world nothing is needed, since adding it later forms its pairs anew.
        if (again.inWorld()) {
            w.world.removeCollisionObject(again.object.get());
            w.addToWorld(again);
        }
    }
}

bool PhysicsWorld::isCollisionIgnored(BodyId a, BodyId b) const {
    const BodyRecord& ra = impl_->get(a, "isCollisionIgnored");
    // Called only to reject a dead handle; its result is not needed.
    impl_->get(b, "isCollisionIgnored");
    return std::find(ra.ignored.begin(), ra.ignored.end(), b) != ra.ignored.end();
}

// ---- character controllers -----------------------------------------------------------------

BodyId PhysicsWorld::createCharacter(const CharacterDesc& desc) {
    const char* what = "createCharacter";
    checkSettings(what, desc.settings);
    checkLayer(what, desc.layer);
    checkFinite(what, "position", desc.pose.position);
    const btQuaternion rotation = checkedRotation(what, desc.pose.rotation);
    auto shape = ShapeGeometry::makeShape(Shape::capsule(desc.settings.radius, desc.settings.height),
                                          "PhysicsWorld::createCharacter");

    Impl& w = *impl_;
    const std::uint32_t slot = w.allocate();
    BodyRecord& b = w.bodies[slot];
    b.type = BodyType::Character;
    b.character = desc.settings;
    b.shape = Shape::capsule(desc.settings.radius, desc.settings.height, desc.settings.centre);
    b.btShape = std::move(shape);
    b.enabled = desc.enabled;
    b.layer = desc.layer;
    b.userData = desc.userData;
    b.useGravity = false;
    b.hits.reserve(kCharacterHitCapacity);

    // Left with a null pool, so the object is freed with plain delete.
    auto object = std::unique_ptr<btCollisionObject, ObjectDelete>(new btCollisionObject());
    object->setCollisionShape(b.btShape.get());
    // A step does not move a kinematic object, so the character goes only where calls on this
    // class put it. Not being static, it still pairs with static bodies.
    object->setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_CHARACTER_OBJECT);
    object->setUserIndex(static_cast<int>(slot));
    object->setUserIndex2(static_cast<int>(b.generation));
    b.object = std::move(object);
    // Placed before it is added, so the proxy is made with the right bounds.
    w.place(b, toBt(desc.pose.position), rotation);
    w.addToWorld(b);
    return BodyId{slot, b.generation};
}

std::uint8_t PhysicsWorld::moveCharacter(BodyId id, Vec3 displacement, float deltaTime) {
    const char* what = "moveCharacter";
    checkFinite(what, "displacement", displacement);
    if (!std::isfinite(deltaTime) || deltaTime < 0.0f) fail(what, "delta time must be a finite number >= 0");
    Impl& w = *impl_;
    BodyRecord& b = w.character(id, what);
    // Cleared before the early return, so a skipped move does not show the hits of the one before.
    b.hits.clear();
    const btVector3 d = toBt(displacement);
    // A skipped move also clears the flags, so the character no longer counts as grounded and the
    // next move starts that way. With a minimum of 0 even a zero displacement is carried out.
    if (!b.enabled || d.length() < b.character.minMoveDistance) {
        b.velocity = Vec3{};
        b.flags = CollisionFlags::None;
        return b.flags;
    }
    // Read before the move's result overwrites the flags.
    const bool wasGrounded = (b.flags & CollisionFlags::Below) != 0;
    btVector3 centre = b.object->getWorldTransform().getOrigin();
    const btVector3 start = centre;
    b.flags = CharacterMover::move(w.world, *b.object, b.character, wasGrounded, d, centre, b.hits);
    // Done at once, so queries made before the next step find the character in its new place.
    w.refreshBounds(b);
    // From the distance covered, not the one asked for: stopped after 0.4 in 0.1 seconds, it reads
    // 4. A delta time of 0 gives zero and avoids the division.
    b.velocity = deltaTime > 0.0f ? fromBt((centre - start) / deltaTime) : Vec3{};
    return b.flags;
}

const CharacterSettings& PhysicsWorld::characterSettings(BodyId id) const {
    // Refers into the record, so copy it before creating a body, which may move the table, or
    // destroying this one.
    return impl_->character(id, "characterSettings").character;
}

void PhysicsWorld::setCharacterSettings(BodyId id, const CharacterSettings& settings) {
    const char* what = "setCharacterSettings";
    Impl& w = *impl_;
    BodyRecord& b = w.character(id, what);
    checkSettings(what, settings);
    // Read while the old centre is still in the record, so the character's origin stays where it
    // was.
    const Pose keep = w.poseOf(b);
    // Only radius and height shape the capsule. Other changes keep the Bullet shape, and placing
    // the character again picks up a new centre.
    const bool reshape = settings.height != b.character.height || settings.radius != b.character.radius;
    b.character = settings;
    b.shape = Shape::capsule(settings.radius, settings.height, settings.centre);
    if (reshape) {
        w.replaceShape(b, ShapeGeometry::makeShape(Shape::capsule(settings.radius, settings.height),
                                                   "PhysicsWorld::setCharacterSettings"),
                       keep);
    } else {
        w.place(b, toBt(keep.position), b.rotation);
    }
}

bool PhysicsWorld::isGrounded(BodyId id) const {
    // Tells how the last moveCharacter ended, and is false before the first.
    return (impl_->character(id, "isGrounded").flags & CollisionFlags::Below) != 0;
}

std::uint8_t PhysicsWorld::collisionFlags(BodyId id) const { return impl_->character(id, "collisionFlags").flags; }

std::span<const CharacterHit> PhysicsWorld::characterHits(BodyId id) const {
    // Replaced by the next moveCharacter of this body.
    return impl_->character(id, "characterHits").hits;
}

// ---- queries -----------------------------------------------------------------------------

bool PhysicsWorld::raycast(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance,
                           std::uint32_t layerMask, TriggerPolicy triggers) const {
    const char* what = "raycast";
    checkFinite(what, "origin", origin);
    checkFinite(what, "direction", direction);
    // Infinity is welcome and means no limit; reach() cuts it down to the extent of the world.
    if (std::isnan(maxDistance)) fail(what, "max distance must be a number");
    btVector3 dir = toBt(direction);
    // A zero direction or length is treated as a miss and not as an error. On any miss hit is left
    // as it was.
    if (dir.length2() < btScalar(1e-12) || maxDistance <= 0.0f) return false;
    dir.normalize();
    const btVector3 from = toBt(origin);
    const btScalar length = impl_->reach(from, maxDistance);
    const btVector3 to = from + dir * length;
    RayQuery query(from, dir, length, layerMask, triggers == TriggerPolicy::Ignore);
    impl_->broadphase.rayTest(from, to, query);
    if (!query.hit()) return false;
    hit.point = fromBt(from + dir * query.distance());
    hit.normal = fromBt(query.normal());
    // In world units, since dir was brought to unit length.
    hit.distance = static_cast<float>(query.distance());
    hit.body = ContactTracker::bodyOf(*query.hit());
    return true;
}

bool PhysicsWorld::sphereCast(Vec3 origin, float radius, Vec3 direction, RaycastHit& hit, float maxDistance,
                              std::uint32_t layerMask, TriggerPolicy triggers) const {
    const char* what = "sphereCast";
    checkFinite(what, "origin", origin);
    checkFinite(what, "direction", direction);
    checkRadius(what, radius);
    if (std::isnan(maxDistance)) fail(what, "max distance must be a number");
    // Too small to sweep as a sphere, so it is treated as a ray.
    if (radius < 1e-5f) return raycast(origin, direction, hit, maxDistance, layerMask, triggers);
    btVector3 dir = toBt(direction);
    if (dir.length2() < btScalar(1e-12) || maxDistance <= 0.0f) return false;
    dir.normalize();
    const btVector3 from = toBt(origin);
    // An unlimited sweep goes one radius beyond what a ray needs. A finite distance gets no such
    // extra.
    const btScalar length = impl_->reach(from, maxDistance) + (std::isinf(maxDistance) ? radius : 0.0f);
    const btVector3 to = from + dir * length;
    btSphereShape sphere(radius);
    btTransform start;
    start.setIdentity();
    start.setOrigin(from);
    btTransform end = start;
    end.setOrigin(to);
    SphereSweepCallback cb(from, to, radius, layerMask, triggers == TriggerPolicy::Ignore);
    impl_->world.convexSweepTest(&sphere, start, end, cb, 0);
    if (!cb.hasHit()) return false;
    hit.point = fromBt(cb.m_hitPointWorld);
    hit.normal = fromBt(cb.m_hitNormalWorld.normalized());
    // The fraction is of the whole sweep: 0.25 of a length of 20 gives 5. It is how far the
    // sphere's centre travelled, not the distance to hit.point.
    hit.distance = static_cast<float>(cb.m_closestHitFraction * length);
    hit.body = ContactTracker::bodyOf(*cb.m_hitCollisionObject);
    return true;
}

std::size_t PhysicsWorld::overlapSphere(Vec3 centre, float radius, std::vector<BodyId>& out,
                                        std::uint32_t layerMask, TriggerPolicy triggers) const {
    const char* what = "overlapSphere";
    checkFinite(what, "centre", centre);
    checkRadius(what, radius);
    // Earlier contents are dropped once the arguments have passed, so an exception leaves the
    // vector as it was.
    out.clear();
    const btVector3 c = toBt(centre);
    const btVector3 extent(radius, radius, radius);
    OverlapCallback cb(c, radius, layerMask, triggers == TriggerPolicy::Ignore, out);
    impl_->broadphase.aabbTest(c - extent, c + extent, cb);
    return out.size();
}

// noteActivity uses the user index of each non-static rigid body in this world as a slot number,
// so such bodies must come from createBody.
btDiscreteDynamicsWorld& PhysicsWorld::bulletWorld() { return impl_->world; }

// Gives null instead of throwing for a dead handle, a disabled body or a character. The pointer
// stays owned by the record and ends with destroyBody.
btRigidBody* PhysicsWorld::bulletRigidBody(BodyId body) {
    BodyRecord* b = impl_->find(body);
    return b && b->inWorld() ? b->rigid() : nullptr;
}

} // namespace engine::physics
