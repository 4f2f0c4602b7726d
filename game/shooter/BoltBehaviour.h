#pragma once

#include "engine/anim/StateCallback.h"
#include "engine/core/Ref.h"

namespace engine {
template <class T>
class TypeBuilder;
} // namespace engine

namespace game {

class CharacterBehaviour;
class InventoryBehaviour;

// On the arms' bolt state: the equipped weapon's own controller plays its "Bolt Action" too.
class BoltBehaviour : public engine::StateCallback {
public:
    static void describe(engine::TypeBuilder<BoltBehaviour>& t);

    void onStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo& info, int layer) override;

private:
    engine::Ref<CharacterBehaviour> playerCharacter;
    engine::Ref<InventoryBehaviour> playerInventoryBehaviour;
};

} // namespace game
