#pragma once

// Private to engine/physics: turns the contact manifolds Bullet leaves after a step into the
// step's trigger and collision events, by comparing the touching pairs of this step with those
// of the step before.

#include "engine/physics/PhysicsTypes.h"

#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <vector>

namespace engine::physics::detail {

class ContactTracker {
public:
    // Shapes closer than this count as touching (Bullet keeps contact points a little apart).
    static constexpr float kContactOffset = 0.01f;

    // Reads every manifold of the dispatcher and appends this step's events to `events`.
    void update(btDispatcher& dispatcher, std::vector<ContactEvent>& events);
    // Forgets every pair involving the body in this slot, so that no exit is ever reported.
    void forget(std::uint32_t slot);
    void clear();

    // The body a Bullet object stands for (its slot and generation live in its user indices).
    static BodyId bodyOf(const btCollisionObject& object) {
        return BodyId{static_cast<std::uint32_t>(object.getUserIndex()),
                      static_cast<std::uint32_t>(object.getUserIndex2())};
    }

private:
    struct Pair {
        std::uint64_t key = 0; // lower slot in the high half
        BodyId a;
        BodyId b;
        bool trigger = false;
        int contactCount = 0;
        ContactPoint contacts[ContactEvent::kMaxContacts];
    };

    static void emit(std::vector<ContactEvent>& events, ContactEventType type, const Pair& pair,
                     bool withContacts);

    std::vector<Pair> previous_;
    std::vector<Pair> current_;
};

} // namespace engine::physics::detail
