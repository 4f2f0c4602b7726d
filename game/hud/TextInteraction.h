#pragma once

#include <string>

#include "game/hud/Element.h"

namespace engine {
class Animator;
class Text;
} // namespace engine

namespace game {

class InteractorBehaviour;

// The interaction prompt: visible (the bool `stateName` of its own animation controller) while
// the interactor looks at something usable, with that thing's text in capitals.
class TextInteraction : public Element {
public:
    engine::Ref<engine::Text> textToModify;
    std::string stateName = "Visible";
    engine::Ref<engine::Animator> animator;
    engine::Ref<InteractorBehaviour> interactorBehaviour;

    // On creation.
    void awake() override;
    void Tick() override;

    static void describe(engine::TypeBuilder<TextInteraction>& t);

private:
    int stateHash_ = 0; // of `stateName`, taken on creation
};

} // namespace game
