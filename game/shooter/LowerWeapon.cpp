/*
 * Decides every frame whether the weapon is held lowered and tells the animator. Lower() flips a
 * lasting request in loweredPressed, while update() combines that request with the wall check and
 * then lets the character's state, the fire button and the weapon veto it. The request and the
 * result are kept apart, so a veto suspends the lowering without cancelling it.
 */
#include "game/shooter/LowerWeapon.h"

#include "engine/data/Reflection.h"
#include "engine/anim/Animator.h"
#include "engine/scene/SceneObject.h"
#include "game/shooter/AHashes.h"
#include "game/shooter/CharacterBehaviour.h"
#include "game/shooter/InventoryBehaviour.h"
#include "game/shooter/ItemAnimationDataBehaviour.h"
#include "game/shooter/Log.h"
#include "game/shooter/WallAvoidance.h"
#include "game/shooter/WeaponBehaviour.h"

namespace game {

void LowerWeapon::describe(engine::TypeBuilder<LowerWeapon>& t) {
    t.field("characterAnimator", &LowerWeapon::characterAnimator)
        .field("wallAvoidance", &LowerWeapon::wallAvoidance)
        .field("inventoryBehaviour", &LowerWeapon::inventoryBehaviour)
        .field("characterBehaviour", &LowerWeapon::characterBehaviour)
        .field("stopWhileFiring", &LowerWeapon::stopWhileFiring)
        .field("lowered", &LowerWeapon::lowered)
        .field("loweredPressed", &LowerWeapon::loweredPressed)
        .method("Lower", &LowerWeapon::Lower);
}

namespace {

// Shared by update() and Lower(), so the states that raise the weapon are the same ones that block
// the input.
bool busy(const CharacterBehaviour& c) { return c.IsAiming() || c.IsRunning() || c.IsInspecting() || c.IsHolstered(); }

// Whether the weapon has a lowered pose: item animation data with lower data.
bool canLower(const WeaponBehaviour* weapon) {
    // Empty hands count as having no lowered pose.
    if (!weapon) return false;
    const auto* data = weapon->sceneObject().getComponent<ItemAnimationDataBehaviour>();
    return data && data->GetLowerData();
}

} // namespace

void LowerWeapon::update() {
    engine::Animator* animator = characterAnimator.get();
    CharacterBehaviour* character = characterBehaviour.get();
    InventoryBehaviour* inventory = inventoryBehaviour.get();
    if (!animator || !character || !inventory) {
        Log::ReferenceError(*this);
        return;
    }
    // Wall avoidance is optional and so is left out of the reference check above; without it only
    // the player's request counts.
    const WallAvoidance* wall = wallAvoidance.get();
    const bool wanted = loweredPressed || (wall && wall->hasWall);
    // loweredPressed stays set while the character is busy. After a request, starting to run gives
    // false here, and the weapon goes down again once the run ends.
    lowered = wanted && !busy(*character);
    if (stopWhileFiring && character->IsHoldingButtonFire()) lowered = false;
    if (!canLower(inventory->GetEquipped().get())) lowered = false;
    // Written on every pass, false included, so the animator also leaves the pose when a veto
    // applies.
    animator->setBool(AHashes::Get().Lowered, lowered);
}

void LowerWeapon::Lower(const engine::CallbackContext& context) {
    const CharacterBehaviour* character = characterBehaviour.get();
    // Presses made while busy are dropped; otherwise the request would flip with nothing to see
    // and show up only later.
    if (!context.performed() || !character || !character->IsCursorLocked() || busy(*character)) return;
    loweredPressed = !loweredPressed;
}

} // namespace game
