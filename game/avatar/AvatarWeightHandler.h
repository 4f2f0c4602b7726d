#pragma once

#include "engine/anim/Animator.h"
#include "engine/data/Reflection.h"

namespace game {

// Switches animation layers of an avatar on (weight 1) and off (weight 0), one at a time.
class AvatarWeightHandler : public engine::Behaviour {
public:
    static inline engine::Ref<AvatarWeightHandler> Instance;

    engine::Ref<engine::Animator> anim;
    int lastUsedLayer = 1;

    static void describe(engine::TypeBuilder<AvatarWeightHandler>& t);

    // On creation.
    void awake() override { Instance = this; }

    void setWeight(int layerIndex);
    void ReverseWeight();
    void ReverseWeight(int layerIndex);
    // Layer `layerIndex` of `animator` to weight 1.
    static void setWeight(engine::Animator& animator, int layerIndex);
};

} // namespace game
