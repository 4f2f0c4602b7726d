#pragma once

// Private to engine/physics: the sweep-and-slide move of a capsule character controller.
//
// A move runs in three passes, each a capsule sweep that stops skinWidth short of what it meets:
// up (the upward part of the motion plus stepOffset when the controller stood on something),
// sideways (sliding along what it meets, a few times over), and down (the downward part of the
// motion plus whatever the up pass climbed). Surfaces steeper than slopeLimit act as walls when
// sliding, and a step that would leave the controller standing higher on such a surface is undone.

#include "engine/physics/PhysicsTypes.h"

#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <vector>

namespace engine::physics::detail {

class CharacterMover {
public:
    // Moves the capsule of `self`, whose centre is at `centre`, by `displacement`. `centre` is
    // updated, `self`'s transform is left at the new centre, and every obstacle met is appended
    // to `hits`. Returns the CollisionFlags of the move.
    static std::uint8_t move(btCollisionWorld& world, btCollisionObject& self,
                             const CharacterSettings& settings, bool wasGrounded,
                             const btVector3& displacement, btVector3& centre,
                             std::vector<CharacterHit>& hits);

    // Whether `other` stops a character's capsule (triggers and ignored pairs do not).
    static bool blocks(const btCollisionObject& self, const btCollisionObject& other);
};

} // namespace engine::physics::detail
