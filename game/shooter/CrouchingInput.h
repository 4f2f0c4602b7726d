#pragma once

#include "engine/core/Ref.h"
#include "engine/data/Describe.h"
#include "engine/input/CallbackContext.h"

namespace game {

class CharacterBehaviour;
class MovementBehaviour;

// The crouch input: a press toggles crouching, or with `holdToCrouch` the body crouches while
// the input is held (and a new attempt to stand up starts every frame it is not).
class CrouchingInput : public engine::Behaviour {
public:
    engine::Ref<CharacterBehaviour> characterBehaviour;
    engine::Ref<MovementBehaviour> movementBehaviour;
    bool holdToCrouch = false;
    bool holding = false;

    // Every frame.
    void update() override;
    // Input action callback.
    void Crouch(const engine::CallbackContext& context);

    static void describe(engine::TypeBuilder<CrouchingInput>& t);
};

} // namespace game
