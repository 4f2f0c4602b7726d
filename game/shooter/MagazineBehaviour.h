/*
 * Stateless interface; GetSprite() returns a reference, so an implementation must return a string
 * that outlives the call.
 */
#pragma once

#include <string>

#include "engine/scene/Behaviour.h"

namespace game {

// A magazine attachment.
class MagazineBehaviour : public engine::Behaviour {
public:
    virtual int GetAmmunitionTotal() const = 0;
    virtual const std::string& GetSprite() const = 0;
};

} // namespace game
