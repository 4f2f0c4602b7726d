#pragma once

// What the motions read of the rig's equipped weapon, each step optional: the weapon, its item
// animation data (a component on its scene object), its attachment manager's scope.

#include "engine/math/Vector2.h"
#include "engine/scene/SceneObject.h"
#include "game/shooter/InventoryBehaviour.h"
#include "game/shooter/ItemAnimationDataBehaviour.h"
#include "game/shooter/ScopeBehaviour.h"
#include "game/shooter/WeaponAttachmentManagerBehaviour.h"
#include "game/shooter/WeaponBehaviour.h"

namespace game::motion {

inline WeaponBehaviour* equippedWeapon(const InventoryBehaviour& inventory) { return inventory.GetEquipped().get(); }

inline const ItemAnimationDataBehaviour* itemAnimationData(const InventoryBehaviour& inventory) {
    const WeaponBehaviour* weapon = equippedWeapon(inventory);
    return weapon ? weapon->sceneObject().getComponent<ItemAnimationDataBehaviour>() : nullptr;
}

inline ScopeBehaviour* equippedScope(const InventoryBehaviour& inventory) {
    const WeaponBehaviour* weapon = equippedWeapon(inventory);
    const WeaponAttachmentManagerBehaviour* attachments = weapon ? weapon->GetAttachmentManager().get() : nullptr;
    return attachments ? attachments->GetEquippedScope().get() : nullptr;
}

// Longer vectors scaled down to length 1, shorter ones unchanged.
inline engine::Vector2 atMostUnit(engine::Vector2 v) { return v.sqrMagnitude() > 1.0f ? v.normalized() : v; }

} // namespace game::motion
