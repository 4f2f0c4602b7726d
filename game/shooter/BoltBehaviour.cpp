/*
 * Passes the bolt action on from the arms to the weapon in hand. Each entry into the state follows
 * the chain from player character to inventory to equipped weapon, whose animator then plays its
 * own bolt; from the character onwards, an absent link ends it quietly.
 */
#include "game/shooter/BoltBehaviour.h"

#include "engine/anim/Animator.h"
#include "engine/data/Reflection.h"
#include "game/shooter/AHashes.h"
#include "game/shooter/CharacterBehaviour.h"
#include "game/shooter/IGameModeService.h"
#include "game/shooter/InventoryBehaviour.h"
#include "game/shooter/ServiceLocator.h"
#include "game/shooter/WeaponBehaviour.h"

namespace game {

void BoltBehaviour::describe(engine::TypeBuilder<BoltBehaviour>&) {}

void BoltBehaviour::onStateEnter(engine::Animator&, const engine::AnimatorStateInfo&, int) {
    // Found once; a character that was not there yet is asked for again next time.
    if (!playerCharacter) {
        playerCharacter = ServiceLocator::Current().Get<IGameModeService>().GetPlayerCharacter();
        if (CharacterBehaviour* character = playerCharacter.get()) playerInventoryBehaviour = character->GetInventory();
    }
    InventoryBehaviour* inventory = playerInventoryBehaviour.get();
    if (!inventory) return;
    // Asked for on each entry, unlike the kept inventory, so a weapon switch is followed.
    WeaponBehaviour* weapon = inventory->GetEquipped().get();
    if (!weapon) return;
    if (engine::Animator* own = weapon->GetAnimator().get()) own->play(AHashes::Get().Bolt);
}

} // namespace game
