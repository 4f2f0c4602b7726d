/*
 * Passes the lean value from the input callback to the animator. Lean() only stores the value, and
 * update() derives isLeaning from it and writes both parameters, so the animator sees a change at
 * the next update.
 */
#include "game/shooter/LeaningInput.h"

#include "engine/data/Reflection.h"
#include "engine/anim/Animator.h"
#include "game/shooter/AHashes.h"
#include "game/shooter/CharacterBehaviour.h"

namespace game {

void LeaningInput::describe(engine::TypeBuilder<LeaningInput>& t) {
    t.field("characterBehaviour", &LeaningInput::characterBehaviour)
        .field("characterAnimator", &LeaningInput::characterAnimator)
        .field("leaningInput", &LeaningInput::leaningInput)
        .field("isLeaning", &LeaningInput::isLeaning)
        .method("Lean", &LeaningInput::Lean);
}

void LeaningInput::Lean(const engine::CallbackContext& context) {
    const CharacterBehaviour* character = characterBehaviour.get();
    // A missing character counts as an unlocked cursor and gives 0. The value then stands until
    // the next callback.
    leaningInput = character && character->IsCursorLocked() ? context.readValue<float>() : 0.0f;
}

void LeaningInput::update() {
    // Set before the animator check, so the flag is right even without an animator. Any non-zero
    // value counts, so -0.2 is a lean as well.
    isLeaning = leaningInput != 0.0f;
    engine::Animator* animator = characterAnimator.get();
    if (!animator) return;
    animator->setFloat(AHashes::Get().LeaningInput, leaningInput);
    animator->setBool(AHashes::Get().Leaning, isLeaning);
}

} // namespace game
