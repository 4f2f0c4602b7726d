/*
 * Turns crouch input into requests to the movement component, in one of two modes. Crouch records
 * whether the input is held and, in toggle mode, asks for a toggle directly; in hold mode update
 * passes the recorded state on each frame.
 */
#include "game/shooter/CrouchingInput.h"

#include "engine/data/Reflection.h"

#include "game/shooter/CharacterBehaviour.h"
#include "game/shooter/Log.h"
#include "game/shooter/MovementBehaviour.h"

namespace game {

void CrouchingInput::describe(engine::TypeBuilder<CrouchingInput>& t) {
    t.field("characterBehaviour", &CrouchingInput::characterBehaviour)
        .field("movementBehaviour", &CrouchingInput::movementBehaviour)
        .field("holdToCrouch", &CrouchingInput::holdToCrouch)
        .field("holding", &CrouchingInput::holding)
        .method("Crouch", &CrouchingInput::Crouch);
}

void CrouchingInput::update() {
    if (!holdToCrouch) return;
    MovementBehaviour* movement = movementBehaviour.get();
    // In hold mode a missing movement reference is logged on each frame.
    if (!movement) {
        Log::ReferenceError(*this);
        return;
    }
    movement->TryCrouch(holding);
}

void CrouchingInput::Crouch(const engine::CallbackContext& context) {
    CharacterBehaviour* character = characterBehaviour.get();
    MovementBehaviour* movement = movementBehaviour.get();
    if (!character || !movement) {
        Log::ReferenceError(*this);
        return;
    }
    // While the cursor is unlocked no phase is handled, and holding keeps its value.
    if (!character->IsCursorLocked()) return;
    // Holding is tracked in both modes, but only update in hold mode reads it.
    if (context.canceled()) holding = false;
    else if (context.started()) holding = true;
    else if (context.performed() && !holdToCrouch) movement->TryToggleCrouch();
}

} // namespace game
