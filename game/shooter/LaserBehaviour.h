/*
 * Contract that LaserToggleInput drives: it calls Hide() and Reapply() only for the states whose
 * GetTurnOff method returns true.
 */
#pragma once

#include <string>

#include "engine/scene/Behaviour.h"

namespace game {

// A laser attachment.
class LaserBehaviour : public engine::Behaviour {
public:
    virtual const std::string& GetSprite() const = 0;
    virtual bool GetTurnOffWhileRunning() const = 0;
    virtual bool GetTurnOffWhileAiming() const = 0;
    virtual void Toggle() = 0;
    virtual void Reapply() = 0;
    virtual void Hide() = 0;
};

} // namespace game
