#pragma once

#include <string>

#include "engine/scene/Behaviour.h"

namespace engine {
class SceneObject;
template <class T>
class TypeBuilder;
} // namespace engine

namespace game {

// Something the character can interact with. A kind of interactable object is a class derived from
// this one that implements Interact; its describe() takes this one's field with `t.base<Interactable>()`.
//
// The lifecycle hooks are Behaviour's own, empty here.
class Interactable : public engine::Behaviour {
public:
    std::string interactionText;

    // `actor` is the interactor's scene object.
    virtual void Interact(engine::SceneObject& actor) = 0;
    virtual const std::string& GetInteractionText() const { return interactionText; }

    static void describe(engine::TypeBuilder<Interactable>& t);
};

} // namespace game
