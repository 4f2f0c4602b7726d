#pragma once

#include "engine/core/Ref.h"
#include "engine/scene/Behaviour.h"

namespace engine {
template <class T>
class TypeBuilder;
} // namespace engine

namespace game {

class CharacterBehaviour;

// Receives the arms' animation events and passes each to the player character, when there is one.
class CharacterAnimationEventHandler : public engine::Behaviour {
public:
    static void describe(engine::TypeBuilder<CharacterAnimationEventHandler>& t);

    // On creation: the player character, from the game-mode service.
    void awake() override;

    void OnEjectCasing();
    void OnAmmunitionFill(int amount);
    // The knife stays hidden: nothing.
    void OnSetActiveKnife(int active);
    void OnGrenade();
    void OnSetActiveMagazine(int active);
    void OnAnimationEndedBolt();
    void OnAnimationEndedReload();
    void OnAnimationEndedGrenadeThrow();
    void OnAnimationEndedMelee();
    void OnAnimationEndedInspect();
    void OnAnimationEndedHolster();
    void OnSlideBack(int back);

private:
    engine::Ref<CharacterBehaviour> playerCharacter;
};

} // namespace game
