#pragma once

#include <memory>

#include "engine/core/Ref.h"
#include "engine/scene/Behaviour.h"

namespace engine {
class MeshRenderer;
class ObjectTemplate;
class Transform;
template <class T>
class TypeBuilder;
} // namespace engine

namespace game {

// A display model of the arms without a character (a menu or a showcase): it can drop its magazine.
class CharacterDemonstration : public engine::Behaviour {
public:
    engine::Ref<engine::Transform> magazineTransform;
    std::shared_ptr<const engine::ObjectTemplate> templateMagazine; // a loose magazine

    static void describe(engine::TypeBuilder<CharacterDemonstration>& t);

    // On creation: the magazine's renderer (its mesh and materials; this engine's renderer holds both).
    void awake() override;
    // true: hides the magazine and drops a loose copy where it was, gone 5 seconds later; false:
    // shows the magazine again.
    void DropMagazine(bool drop);

private:
    engine::Ref<engine::MeshRenderer> meshRenderer;
};

} // namespace game
