#pragma once

// Private to engine/physics: turns the contact manifolds Bullet leaves after a step into the
// step's trigger and collision events, by comparing the touching pairs of this step with those
// of the step before. Pairs of bodies that slept through the whole step (or of a sleeping body
// and a static one) were not looked at by Bullet, so they stay as they were without being read.

#include "engine/physics/PhysicsTypes.h"

#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <vector>

namespace engine::physics::detail {

class ContactTracker {
public:
    // Shapes closer than this count as touching (Bullet keeps contact points a little apart).
    static constexpr float kContactOffset = 0.01f;

    // Reads the manifolds of the dispatcher and appends this step's events to `events`. `quiet`
    // holds, by body slot, 1 for a body asleep at both ends of the step (or static).
    void update(btDispatcher& dispatcher, std::vector<ContactEvent>& events, const std::vector<std::uint8_t>& quiet);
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
        const btPersistentManifold* manifold = nullptr; // where the contact points are read for an enter
        bool swap = false;                              // a is the manifold's body 1
        bool trigger = false;
        std::uint32_t order = 0; // the manifold's place in the dispatcher's list
    };

    static void emit(std::vector<ContactEvent>& events, ContactEventType type, const Pair& pair,
                     bool withContacts);

    std::vector<Pair> previous_;
    std::vector<Pair> current_;
    std::vector<Pair> fresh_;
    std::vector<Pair> merged_;
};

} // namespace engine::physics::detail
