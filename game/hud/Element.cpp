/*
 * Gives display elements their shared references: awake finds the character and inventory, and
 * update refreshes the weapon before Tick, so overrides read the weapon of this frame.
 */
#include "game/hud/Element.h"

#include "game/shooter/CharacterBehaviour.h"
#include "game/shooter/IGameModeService.h"
#include "game/shooter/InventoryBehaviour.h"
#include "game/shooter/ServiceLocator.h"
#include "game/shooter/WeaponBehaviour.h"

namespace game {

void Element::awake() {
    gameModeService = &ServiceLocator::Current().Get<IGameModeService>();
    characterBehaviour = gameModeService->GetPlayerCharacter();
    if (CharacterBehaviour* character = characterBehaviour.get()) inventoryBehaviour = character->GetInventory();
}

void Element::update() {
    InventoryBehaviour* inventory = inventoryBehaviour.get();
    // Without an inventory Tick is not called, so overrides do not run at all.
    if (!inventory) return;
    equippedWeaponBehaviour = inventory->GetEquipped();
    Tick();
}

} // namespace game
