#pragma once

#include "engine/core/Ref.h"
#include "engine/scene/Behaviour.h"

namespace engine {
template <class T>
class TypeBuilder;
} // namespace engine

namespace game {

class WeaponBehaviour;

// Receives the animation events of a weapon's own controller.
class WeaponAnimationEventHandler : public engine::Behaviour {
public:
    static void describe(engine::TypeBuilder<WeaponAnimationEventHandler>& t);

    // On creation: the weapon on the same object.
    void awake() override;
    void OnEjectCasing();

private:
    engine::Ref<WeaponBehaviour> weapon;
};

} // namespace game
