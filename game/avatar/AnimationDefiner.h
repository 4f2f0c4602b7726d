#pragma once

#include "engine/data/Reflection.h"
#include "game/avatar/Animation_Type.h"

namespace game {

// On a placement point: the avatar's parameters when it is placed there.
class AnimationDefiner : public engine::Component {
public:
    bool isSitting = false;
    bool canExit = false;
    Animation_Type animation_Type = Animation_Type::None;

    static void describe(engine::TypeBuilder<AnimationDefiner>& t) {
        t.field("isSitting", &AnimationDefiner::isSitting)
            .field("canExit", &AnimationDefiner::canExit)
            .field("animation_Type", &AnimationDefiner::animation_Type);
    }
};

} // namespace game
