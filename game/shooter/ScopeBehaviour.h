/*
 * An interface of pure virtual functions: a concrete scope must implement them all, supplying its
 * multipliers, aiming offsets and sprite and reacting when aiming starts and stops.
 */
#pragma once

#include <string>

#include "engine/math/Vector3.h"
#include "engine/scene/Behaviour.h"

namespace game {

// A scope attachment.
class ScopeBehaviour : public engine::Behaviour {
public:
    virtual float GetMultiplierMouseSensitivity() const = 0;
    virtual float GetMultiplierSpread() const = 0;
    virtual engine::Vector3 GetOffsetAimingLocation() const = 0;
    // Euler angles in degrees.
    virtual engine::Vector3 GetOffsetAimingRotation() const = 0;
    virtual float GetFieldOfViewMultiplierAim() const = 0;
    virtual float GetFieldOfViewMultiplierAimWeapon() const = 0;
    // Returned by reference, so an implementation must hand out a string it keeps.
    virtual const std::string& GetSprite() const = 0;
    virtual float GetSwayMultiplier() const = 0;
    virtual void OnAim() = 0;
    virtual void OnAimStop() = 0;
};

} // namespace game
