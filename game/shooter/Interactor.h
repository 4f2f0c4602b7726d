#pragma once

#include "engine/core/Ref.h"
#include "engine/data/LayerMask.h"
#include "engine/data/Describe.h"
#include "engine/input/CallbackContext.h"
#include "engine/physics/RaycastHit.h"
#include "game/shooter/InteractorBehaviour.h"

namespace game {

class Interactable;

// Looks for something to use straight ahead of the view every frame (a sphere swept forward from
// `interactor`), and uses it when the interaction input is performed.
class Interactor : public InteractorBehaviour {
public:
    engine::Ref<engine::Transform> interactor;
    engine::LayerMask mask{0};
    float radius = 1.0f;
    float maxDistance = 5.0f;
    engine::RaycastHit hitResult;
    engine::Ref<Interactable> interactable;

    // Every frame.
    void update() override;
    // Input action callback.
    void TryInteract(const engine::CallbackContext& context);

    bool CanInteract() const override { return true; }
    engine::RaycastHit GetHitResult() const override { return hitResult; }
    engine::Ref<Interactable> GetInteractable() const override { return interactable; }

    static void describe(engine::TypeBuilder<Interactor>& t);
};

} // namespace game
