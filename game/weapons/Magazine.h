#pragma once

#include <string>

#include "game/shooter/MagazineBehaviour.h"

namespace engine {
template <class T>
class TypeBuilder;
} // namespace engine

namespace game {

// A magazine: how many rounds the weapon holds.
class Magazine : public MagazineBehaviour {
public:
    int ammunitionTotal = 10; // capacity
    std::string sprite;

    static void describe(engine::TypeBuilder<Magazine>& t);

    int GetAmmunitionTotal() const override { return ammunitionTotal; }
    const std::string& GetSprite() const override { return sprite; }
};

} // namespace game
