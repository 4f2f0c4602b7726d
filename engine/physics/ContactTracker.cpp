#include "engine/physics/ContactTracker.h"

#include "engine/physics/BulletMath.h"

#include <algorithm>
#include <iterator>

namespace engine::physics::detail {

namespace {

bool isTriggerObject(const btCollisionObject& o) {
    return (o.getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE) != 0;
}

} // namespace

namespace {

bool isQuiet(const std::vector<std::uint8_t>& quiet, BodyId id) { return id.index < quiet.size() && quiet[id.index]; }

// The points of a manifold close enough to count as touching, in our orientation (normals from b
// towards a), up to `out`'s capacity; returns how many.
int touchingPoints(const btPersistentManifold& m, bool swap, ContactPoint* out, int capacity) {
    int count = 0;
    const int n = m.getNumContacts();
    for (int c = 0; c < n && count < capacity; ++c) {
        const btManifoldPoint& p = m.getContactPoint(c);
        if (p.getDistance() >= ContactTracker::kContactOffset) continue;
        if (out) {
            // Bullet's normal points from body 1 towards body 0; ours from b towards a.
            const btVector3 normal = swap ? -p.m_normalWorldOnB : p.m_normalWorldOnB;
            ContactPoint& cp = out[count];
            cp.point = fromBt((p.getPositionWorldOnA() + p.getPositionWorldOnB()) * btScalar(0.5));
            cp.normal = fromBt(normal);
            cp.separation = static_cast<float>(p.getDistance());
        }
        ++count;
    }
    return count;
}

} // namespace

void ContactTracker::update(btDispatcher& dispatcher, std::vector<ContactEvent>& events,
                            const std::vector<std::uint8_t>& quiet) {
    // Pairs whose two bodies are quiet are as the last step left them.
    current_.clear();
    for (const Pair& p : previous_)
        if (isQuiet(quiet, p.a) && isQuiet(quiet, p.b)) current_.push_back(p);

    fresh_.clear();
    const int manifolds = dispatcher.getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        const btCollisionObject* o0 = m->getBody0();
        const btCollisionObject* o1 = m->getBody1();
        // Two static colliders never report (the broadphase keeps such pairs out already).
        if (o0->isStaticObject() && o1->isStaticObject()) continue;

        const BodyId id0 = bodyOf(*o0);
        const BodyId id1 = bodyOf(*o1);
        if (isQuiet(quiet, id0) && isQuiet(quiet, id1)) continue; // carried above
        if (touchingPoints(*m, false, nullptr, ContactEvent::kMaxContacts) == 0) continue;
        Pair pair;
        pair.swap = id1.index < id0.index;
        pair.a = pair.swap ? id1 : id0;
        pair.b = pair.swap ? id0 : id1;
        pair.key = (static_cast<std::uint64_t>(pair.a.index) << 32) | pair.b.index;
        pair.manifold = m;
        pair.trigger = isTriggerObject(*o0) || isTriggerObject(*o1);
        pair.order = static_cast<std::uint32_t>(i);
        fresh_.push_back(pair);
    }

    // One manifold per pair is the rule for convex shapes; fold any repeat into the first. (No
    // stable sort or in-place merge: both take a buffer from the heap every step.)
    std::sort(fresh_.begin(), fresh_.end(),
              [](const Pair& l, const Pair& r) { return l.key != r.key ? l.key < r.key : l.order < r.order; });
    fresh_.erase(std::unique(fresh_.begin(), fresh_.end(), [](const Pair& l, const Pair& r) { return l.key == r.key; }),
                 fresh_.end());
    merged_.clear();
    std::merge(current_.begin(), current_.end(), fresh_.begin(), fresh_.end(), std::back_inserter(merged_),
               [](const Pair& l, const Pair& r) { return l.key < r.key; });
    current_.swap(merged_);

    // Walk both sorted lists together.
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < previous_.size() || j < current_.size()) {
        if (j == current_.size() || (i < previous_.size() && previous_[i].key < current_[j].key)) {
            const Pair& gone = previous_[i++];
            emit(events, gone.trigger ? ContactEventType::TriggerExit : ContactEventType::CollisionExit,
                 gone, false);
        } else if (i == previous_.size() || current_[j].key < previous_[i].key) {
            const Pair& fresh = current_[j++];
            emit(events, fresh.trigger ? ContactEventType::TriggerEnter : ContactEventType::CollisionEnter,
                 fresh, !fresh.trigger);
        } else {
            const Pair& was = previous_[i++];
            const Pair& now = current_[j++];
            if (was.trigger != now.trigger) {
                // The pair changed kind (a trigger flag was switched): the old contact ends and
                // a new one begins.
                emit(events, was.trigger ? ContactEventType::TriggerExit : ContactEventType::CollisionExit,
                     was, false);
                emit(events, now.trigger ? ContactEventType::TriggerEnter : ContactEventType::CollisionEnter,
                     now, !now.trigger);
            } else if (now.trigger) {
                emit(events, ContactEventType::TriggerStay, now, false);
            }
        }
    }
    previous_.swap(current_);
}

void ContactTracker::emit(std::vector<ContactEvent>& events, ContactEventType type, const Pair& pair,
                          bool withContacts) {
    ContactEvent& e = events.emplace_back();
    e.type = type;
    e.a = pair.a;
    e.b = pair.b;
    if (withContacts) e.contactCount = touchingPoints(*pair.manifold, pair.swap, e.contacts, ContactEvent::kMaxContacts);
}

void ContactTracker::forget(std::uint32_t slot) {
    std::erase_if(previous_, [slot](const Pair& p) { return p.a.index == slot || p.b.index == slot; });
}

void ContactTracker::clear() {
    previous_.clear();
    current_.clear();
}

} // namespace engine::physics::detail
