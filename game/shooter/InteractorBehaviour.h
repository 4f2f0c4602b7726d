#pragma once

#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Behaviour.h"

namespace engine {
class Collider;
} // namespace engine

namespace game {

class Interactable;

// What the interactor's last sphere cast hit.
struct InteractionHit {
    engine::Vector3 point{};
    engine::Vector3 normal{};
    float distance = 0.0f;
    engine::Ref<engine::Collider> collider;
};

// The character's interactor as the character and the heads-up display see it.
//
// The lifecycle hooks come first and are Behaviour's own (on creation, once before the first frame,
// every frame, every physics step, after all frame updates), empty here.
class InteractorBehaviour : public engine::Behaviour {
public:
    virtual bool CanInteract() const = 0;
    virtual InteractionHit GetHitResult() const = 0;
    virtual engine::Ref<Interactable> GetInteractable() const = 0;
};

} // namespace game
