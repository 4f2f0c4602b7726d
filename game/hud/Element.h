#pragma once

#include "engine/data/Describe.h"

namespace game {

class CharacterBehaviour;
class IGameModeService;
class InventoryBehaviour;
class WeaponBehaviour;

// A display element of the heads-up display: on creation it finds the player character and its
// inventory; every frame, while there is an inventory, it refreshes the equipped weapon and ticks.
// Elements only read the character's state, never change it.
class Element : public engine::Behaviour {
public:
    engine::Ref<CharacterBehaviour> characterBehaviour;
    engine::Ref<InventoryBehaviour> inventoryBehaviour;
    engine::Ref<WeaponBehaviour> equippedWeaponBehaviour;

    // On creation.
    void awake() override;
    // Every frame.
    void update() override;

    virtual void Tick() {}

protected:
    IGameModeService* gameModeService = nullptr; // the registry's, which outlives every scene
};

} // namespace game
