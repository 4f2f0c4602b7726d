#pragma once

#include "engine/core/Ref.h"
#include "engine/data/Describe.h"

namespace engine {
class Animator;
class Text;
} // namespace engine

namespace game {

// A showcase label: the name of the clip playing on layer 0 of the animation controller on the
// same scene object (empty while none plays).
class DisplayAnimationName : public engine::Behaviour {
public:
    engine::Ref<engine::Text> currentAnimationText;
    engine::Ref<engine::Animator> cachedAnimator;

    // Once before the first frame.
    void start() override;
    // Every frame.
    void update() override;

    static void describe(engine::TypeBuilder<DisplayAnimationName>& t);
};

} // namespace game
