/*
 * Holds one set of numbers that followers reach through Instance. ThirdPersonNavMeshFollow copies
 * them when a chase starts, so a change made during a chase counts from the next moveToTarget.
 */
#pragma once

#include "engine/data/Reflection.h"

namespace game {

// Tuning values shared by the follower characters of the gameplay scene.
class GameExtrasHandler : public engine::Behaviour {
public:
    static inline engine::Ref<GameExtrasHandler> Instance;

    float rotatingSpeed = 1.0f;
    float catchingDistance = 2.0f;
    // The follower doubles this and navmeshSpeed: the defaults become 1.0 and 2.0.
    float walkAnimationSpeed = 0.5f;
    float navmeshSpeed = 1.0f;

    static void describe(engine::TypeBuilder<GameExtrasHandler>& t) {
        t.field("rotatingSpeed", &GameExtrasHandler::rotatingSpeed)
            .field("catchingDistance", &GameExtrasHandler::catchingDistance)
            .field("walkAnimationSpeed", &GameExtrasHandler::walkAnimationSpeed)
            .field("navmeshSpeed", &GameExtrasHandler::navmeshSpeed);
    }

    // On creation.
    void awake() override { Instance = this; }
};

} // namespace game
