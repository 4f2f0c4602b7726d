#pragma once

#include "engine/core/Ref.h"
#include "engine/scene/Behaviour.h"

namespace engine {
struct RaycastHit;
} // namespace engine

namespace game {

class Interactable;

// The character's interactor as the character and the heads-up display see it.
//
// The lifecycle hooks come first and are Behaviour's own (on creation, once before the first frame,
// every frame, every physics step, after all frame updates), empty here.
class InteractorBehaviour : public engine::Behaviour {
public:
    virtual bool CanInteract() const = 0;
    // The last sphere-cast hit: point, normal, distance, collider.
    virtual engine::RaycastHit GetHitResult() const = 0;
    virtual engine::Ref<Interactable> GetInteractable() const = 0;
};

} // namespace game
