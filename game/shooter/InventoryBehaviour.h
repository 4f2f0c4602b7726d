/*
 * Stateless interface to the character's weapons, addressed by index; GetEquipped() can come back
 * empty, and its users here check for that before using the weapon.
 */
#pragma once

#include "engine/core/Ref.h"
#include "engine/scene/Behaviour.h"

namespace game {

class WeaponBehaviour;

// The character's weapons.
class InventoryBehaviour : public engine::Behaviour {
public:
    virtual int GetLastIndex() const = 0;
    virtual int GetNextIndex() const = 0;
    virtual engine::Ref<WeaponBehaviour> GetEquipped() const = 0;
    virtual int GetEquippedIndex() const = 0;
    virtual void Init(int equippedAtStart) = 0;
    virtual engine::Ref<WeaponBehaviour> Equip(int index) = 0;
};

} // namespace game
