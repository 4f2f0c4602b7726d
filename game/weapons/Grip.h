#pragma once

#include <string>

#include "game/shooter/GripBehaviour.h"

namespace engine {
template <class T>
class TypeBuilder;
} // namespace engine

namespace game {

// A grip: only its picture matters to the game.
class Grip : public GripBehaviour {
public:
    std::string sprite;

    static void describe(engine::TypeBuilder<Grip>& t);

    const std::string& GetSprite() const override { return sprite; }
};

} // namespace game
