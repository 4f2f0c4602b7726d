/*
 * Swaps the material in one slot of the scope's mesh as aiming begins and ends. The awake method
 * finds the renderer and remembers the slot's original material, start puts the hidden one in, and
 * OnAim and OnAimStop switch between the two. Each of these steps is skipped when HasMaterialIndex
 * fails.
 */
#include "game/weapons/Scope.h"

#include "engine/data/Reflection.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/SceneObject.h"

namespace game {

void Scope::describe(engine::TypeBuilder<Scope>& t) {
    t.field("multiplierMouseSensitivity", &Scope::multiplierMouseSensitivity)
        .field("multiplierSpread", &Scope::multiplierSpread)
        .field("sprite", &Scope::sprite)
        .field("swayMultiplier", &Scope::swayMultiplier)
        .field("offsetAimingLocation", &Scope::offsetAimingLocation)
        .field("offsetAimingRotation", &Scope::offsetAimingRotation)
        .field("fieldOfViewMultiplierAim", &Scope::fieldOfViewMultiplierAim)
        .field("fieldOfViewMultiplierAimWeapon", &Scope::fieldOfViewMultiplierAimWeapon)
        .field("materialIndex", &Scope::materialIndex)
        .field("materialHidden", &Scope::materialHidden)
        .method("OnAim", &Scope::OnAim)
        .method("OnAimStop", &Scope::OnAimStop);
}

void Scope::awake() {
    meshRenderer = sceneObject().getComponentInChildren<engine::MeshRenderer>(true);
    // The original must be saved before the first OnAimStop overwrites the slot, or OnAim would
    // have nothing to restore.
    if (HasMaterialIndex()) materialDefault = meshRenderer->sharedMaterials()[static_cast<std::size_t>(materialIndex)];
}

void Scope::start() { OnAimStop(); }

bool Scope::HasMaterialIndex() const {
    const engine::MeshRenderer* renderer = meshRenderer.get();
    // With materialIndex at 3 the mesh needs at least 4 materials; with fewer, the scope works
    // without a lens swap.
    return renderer && materialIndex >= 0 && materialIndex < renderer->materialCount();
}

void Scope::OnAim() {
    if (HasMaterialIndex()) meshRenderer->setMaterialAt(materialIndex, materialDefault);
}

void Scope::OnAimStop() {
    if (HasMaterialIndex()) meshRenderer->setMaterialAt(materialIndex, materialHidden);
}

} // namespace game
