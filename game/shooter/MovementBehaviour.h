#pragma once

#include "engine/math/Vector3.h"
#include "engine/scene/Behaviour.h"

namespace game {

// The character's movement as the character, the crouch input, the footsteps, the motions and the
// crosshair see it.
//
// The lifecycle hooks come first and are Behaviour's own (on creation, once before the first frame,
// every frame, every physics step, after all frame updates), empty here. The operations below keep
// the order of the movement's table of operations.
class MovementBehaviour : public engine::Behaviour {
public:
    // Game time of the last jump.
    virtual float GetLastJumpTime() const = 0;
    // Walking speed multipliers.
    virtual float GetMultiplierForward() const = 0;
    virtual float GetMultiplierSideways() const = 0;
    virtual float GetMultiplierBackwards() const = 0;
    // The body's current velocity.
    virtual engine::Vector3 GetVelocity() const = 0;
    virtual bool IsGrounded() const = 0;
    // Grounded in the previous frame.
    virtual bool WasGrounded() const = 0;
    virtual bool IsJumping() const = 0;
    virtual bool CanCrouch(bool newCrouching) const = 0;
    virtual bool IsCrouching() const = 0;

    virtual void Jump() = 0;
    virtual void Crouch(bool crouching) = 0;
    virtual void TryCrouch(bool value) = 0;
    virtual void TryToggleCrouch() = 0;
};

} // namespace game
