/*
 * Each update() sweeps a sphere and stores the hit and the interactable found on it; TryInteract()
 * later acts on that stored target without casting again. The input therefore uses whatever the
 * latest update() found.
 */
#include "game/shooter/Interactor.h"

#include "engine/data/Reflection.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "game/shooter/Interactable.h"

namespace game {

void Interactor::describe(engine::TypeBuilder<Interactor>& t) {
    t.field("interactor", &Interactor::interactor)
        .field("mask", &Interactor::mask)
        .field("radius", &Interactor::radius)
        .field("maxDistance", &Interactor::maxDistance)
        .field("interactable", &Interactor::interactable)
        .method("TryInteract", &Interactor::TryInteract);
}

void Interactor::update() {
    const engine::Transform* from = interactor.get();
    if (!from) return;
    // Both results are cleared before the cast, so a miss cannot leave the previous target usable.
    hitResult = {};
    interactable = {};
    if (!engine::Physics::sphereCast(from->position(), radius, from->forward(), hitResult, maxDistance, mask)) return;
    if (const engine::Collider* hit = hitResult.collider.get())
        interactable = hit->sceneObject().getComponent<Interactable>();
}

void Interactor::TryInteract(const engine::CallbackContext& context) {
    if (!context.performed() || !CanInteract()) return;
    // The reference is empty when the sweep missed or the object hit has no Interactable; the
    // input then does nothing.
    if (Interactable* target = interactable.get()) target->Interact(sceneObject());
}

} // namespace game
