#pragma once

#include <string>

#include "engine/scene/Behaviour.h"

namespace game {

// A grip attachment.
class GripBehaviour : public engine::Behaviour {
public:
    virtual const std::string& GetSprite() const = 0;
};

} // namespace game
