#pragma once

#include "engine/core/Ref.h"
#include "engine/data/Describe.h"
#include "engine/input/CallbackContext.h"

namespace engine {
class Animator;
} // namespace engine

namespace game {

class CharacterBehaviour;

// The lean input: hands its value (-1 left .. 1 right) to the arms' controller every frame.
class LeaningInput : public engine::Behaviour {
public:
    engine::Ref<CharacterBehaviour> characterBehaviour;
    engine::Ref<engine::Animator> characterAnimator;
    float leaningInput = 0.0f;
    bool isLeaning = false;

    // Every frame.
    void update() override;
    // Input action callback: the value while the cursor is locked, else 0, at every phase.
    void Lean(const engine::CallbackContext& context);

    static void describe(engine::TypeBuilder<LeaningInput>& t);
};

} // namespace game
