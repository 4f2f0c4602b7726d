/*
 * Follows the equipped weapon's laser and reacts to changes in the animator's aim and running
 * flags. Each update() looks the laser up again through the inventory, the weapon and its
 * attachment manager, then compares the flags with those of the previous pass. Toggle() works on
 * the laser that update() stored, so it has no effect until one has been found.
 */
#include "game/shooter/LaserToggleInput.h"

#include "engine/data/Reflection.h"
#include "engine/anim/Animator.h"
#include "game/shooter/AHashes.h"
#include "game/shooter/InventoryBehaviour.h"
#include "game/shooter/LaserBehaviour.h"
#include "game/shooter/Log.h"
#include "game/shooter/WeaponAttachmentManagerBehaviour.h"
#include "game/shooter/WeaponBehaviour.h"

namespace game {

void LaserToggleInput::describe(engine::TypeBuilder<LaserToggleInput>& t) {
    t.field("animator", &LaserToggleInput::animator)
        .field("inventoryBehaviour", &LaserToggleInput::inventoryBehaviour)
        .field("wasAiming", &LaserToggleInput::wasAiming)
        .field("wasRunning", &LaserToggleInput::wasRunning)
        .method("Input", &LaserToggleInput::Input)
        .method("Toggle", &LaserToggleInput::Toggle);
}

void LaserToggleInput::update() {
    engine::Animator* arms = animator.get();
    InventoryBehaviour* inventory = inventoryBehaviour.get();
    if (!arms || !inventory) {
        Log::ReferenceError(*this);
        return;
    }
    // Any link of this chain may be missing; the result is then an empty laser reference, which
    // also clears the one from an earlier weapon.
    WeaponBehaviour* weapon = inventory->GetEquipped().get();
    WeaponAttachmentManagerBehaviour* attachments = weapon ? weapon->GetAttachmentManager().get() : nullptr;
    laserBehaviour = attachments ? attachments->GetEquippedLaser() : engine::Ref<LaserBehaviour>{};
    LaserBehaviour* laser = laserBehaviour.get();
    if (!laser) return;

    const bool aiming = arms->getBool(AHashes::Get().Aim);
    const bool running = arms->getBool(AHashes::Get().Running);
    // Each state hides the laser as it begins and brings it back as it ends, when the laser asks.
    auto follow = [laser](bool now, bool before, bool turnOff) {
        // Only a change of state acts. Calling Hide() on every frame of aiming would override a
        // toggle made in the meantime.
        if (!turnOff || now == before) return;
        if (now) laser->Hide();
        else laser->Reapply();
    };
    follow(aiming, wasAiming, laser->GetTurnOffWhileAiming());
    follow(running, wasRunning, laser->GetTurnOffWhileRunning());
    // Stored after both comparisons, since follow() needs the old values to see the change.
    wasAiming = aiming;
    wasRunning = running;
}

void LaserToggleInput::Input(const engine::CallbackContext& context) {
    if (context.performed()) Toggle();
}

void LaserToggleInput::Toggle() {
    if (LaserBehaviour* laser = laserBehaviour.get()) laser->Toggle();
}

} // namespace game
