/*
 * Data for one step of a sequence: PlayerAnimationAndPositionHandler reads the sitting flag and
 * animation number when it reaches the step, and describe registers the fields by name so that
 * they can be authored.
 */
#pragma once

#include "engine/data/AuthoredEvent.h"
#include "engine/data/Reflection.h"
#include "game/avatar/Animation_Type.h"

namespace game {

// One step of an avatar sequence.
struct AnimationTypes {
    bool canExit = true;
    bool isSitting = false;
    Animation_Type animation_Type = Animation_Type::None;
    engine::AuthoredEvent onReachIndexEvent;

    static void describe(engine::TypeBuilder<AnimationTypes>& t) {
        t.field("canExit", &AnimationTypes::canExit)
            .field("isSitting", &AnimationTypes::isSitting)
            .field("animation_Type", &AnimationTypes::animation_Type)
            .field("onReachIndexEvent", &AnimationTypes::onReachIndexEvent);
    }
};

} // namespace game
