/*
 * Shows a magazine being dropped by a model that has no character behind it. The magazine's
 * renderer is looked up in awake, and DropMagazine later copies its mesh and materials onto a
 * temporary object spawned from a template. The attached magazine is only switched off and on,
 * never destroyed, so the drop can be repeated.
 */
#include "game/shooter/CharacterDemonstration.h"

#include "engine/data/ObjectTemplate.h"
#include "engine/data/Reflection.h"
#include "engine/data/SceneLoader.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"

namespace game {

namespace {
constexpr float kLooseMagazineLifetime = 5.0f; // seconds
}

void CharacterDemonstration::describe(engine::TypeBuilder<CharacterDemonstration>& t) {
    t.field("magazineTransform", &CharacterDemonstration::magazineTransform)
        .field("templateMagazine", &CharacterDemonstration::templateMagazine)
        .state("meshRenderer", &CharacterDemonstration::meshRenderer)
        .method("DropMagazine", &CharacterDemonstration::DropMagazine);
}

void CharacterDemonstration::awake() {
    if (engine::Transform* magazine = magazineTransform.get())
        meshRenderer = magazine->sceneObject().getComponent<engine::MeshRenderer>();
}

void CharacterDemonstration::DropMagazine(bool drop) {
    engine::Transform* magazine = magazineTransform.get();
    if (!magazine) return;
    if (!drop) {
        magazine->sceneObject().setActive(true);
        return;
    }
    // Hidden before the template is tested, so the magazine disappears even when no loose copy can
    // be made.
    magazine->sceneObject().setActive(false);
    if (!templateMagazine) return;
    engine::SceneObject* loose = engine::instantiate(*templateMagazine);
    if (!loose) return;
    loose->transform().setPositionAndRotation(magazine->position(), magazine->rotation());
    // Without a source renderer the loose object keeps whatever look its template gives it.
    if (const engine::MeshRenderer* source = meshRenderer.get()) {
        engine::MeshRenderer* copy = loose->getComponent<engine::MeshRenderer>();
        // A template with no renderer of its own gets one here, so there is something to receive
        // the mesh.
        if (!copy) copy = &loose->addComponent<engine::MeshRenderer>();
        copy->mesh = source->mesh;
        copy->setSharedMaterials(source->sharedMaterials());
    }
    engine::World::current().destroy(*loose, kLooseMagazineLifetime);
}

} // namespace game
