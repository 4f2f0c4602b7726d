#pragma once

#include <memory>
#include <string_view>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {
class ObjectTemplate;
} // namespace engine

namespace game {

// What the grenade, the barrel and the gas tank do when they go off, shared by the three.
class Explosions {
public:
    // How an explosion treats what it reaches.
    struct Blast {
        engine::Vector3 centre;
        float radius = 0.0f;
        float force = 0.0f;            // given to every rigid body within the radius
        float upwardsModifier = 0.0f;
        bool sparePlayer = false;      // a grenade leaves the player's body ("Player") alone
        bool targetsOnlyWhenUp = false; // a grenade drops only a target that is not down yet
    };

    // Pushes every rigid body within the blast and sets off the props in it: a target is hit, a
    // barrel explodes, a gas tank is hit with a fuse of 0.05 seconds.
    static void PushAndFlag(const Blast& blast);
    // The explosion effect on the ground below `from` (a ray down of up to 50 units), facing along
    // the ground's normal; nothing when there is no ground within reach.
    static void CreateOnGround(const std::shared_ptr<const engine::ObjectTemplate>& explosionTemplate,
                               engine::Vector3 from);
    // An object made from `objectTemplate` at a position and rotation (nothing without a template).
    static void CreateAt(const std::shared_ptr<const engine::ObjectTemplate>& objectTemplate, engine::Vector3 position,
                         const engine::Quaternion& rotation);
};

} // namespace game
