#pragma once

#include "engine/core/Ref.h"
#include "engine/scene/Behaviour.h"

namespace engine {
template <class T>
class TypeBuilder;
} // namespace engine

namespace game {

class CharacterDemonstration;

// Takes the arms' animation events on a display model that has no character: every event is
// accepted and ignored, except the magazine drop.
class AnimationReceiver : public engine::Behaviour {
public:
    engine::Ref<CharacterDemonstration> characterDemonstration;

    static void describe(engine::TypeBuilder<AnimationReceiver>& t);

    void OnEjectCasing() {}
    void OnAmmunitionFill(int) {}
    void OnSetActiveKnife(int) {}
    void OnGrenade() {}
    void OnSetActiveMagazine(int) {}
    void OnAnimationEndedBolt() {}
    void OnAnimationEndedReload() {}
    void OnAnimationEndedGrenadeThrow() {}
    void OnAnimationEndedMelee() {}
    void OnAnimationEndedInspect() {}
    void OnAnimationEndedHolster() {}
    void OnSlideBack(int) {}
    // 0 drops the magazine, anything else puts it back.
    void OnDropMagazine(int drop);
};

} // namespace game
