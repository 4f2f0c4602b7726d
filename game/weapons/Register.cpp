/*
 * Adds the weapon component types to the engine's type registry in one call: the weapon with its
 * attachments and inventory first, then projectiles, explosions and the props they affect. Each
 * type is passed as a template argument, which is why all their headers are included here.
 */
#include "game/weapons/Register.h"

#include "engine/data/Reflection.h"
#include "game/weapons/ExplosionScript.h"
#include "game/weapons/ExplosiveBarrelScript.h"
#include "game/weapons/GasTankScript.h"
#include "game/weapons/GrenadeScript.h"
#include "game/weapons/Grip.h"
#include "game/weapons/ImpactScript.h"
#include "game/weapons/Inventory.h"
#include "game/weapons/ItemAnimationData.h"
#include "game/weapons/Laser.h"
#include "game/weapons/Magazine.h"
#include "game/weapons/Muzzle.h"
#include "game/weapons/Projectile.h"
#include "game/weapons/Scope.h"
#include "game/weapons/TargetScript.h"
#include "game/weapons/Weapon.h"
#include "game/weapons/WeaponAttachmentManager.h"

namespace game {

void registerWeaponsTypes(engine::TypeRegistry& registry) {
    // A new component type in this group needs its header above and a line here. LaserType is not
    // listed: it is an enum, and its names come from enumMembers.
    registry.add<Weapon>();
    registry.add<WeaponAttachmentManager>();
    registry.add<Scope>();
    registry.add<Muzzle>();
    registry.add<Magazine>();
    registry.add<Laser>();
    registry.add<Grip>();
    registry.add<Inventory>();
    registry.add<ItemAnimationData>();
    // What flies, strikes and explodes, and the props that react to it.
    registry.add<Projectile>();
    registry.add<GrenadeScript>();
    registry.add<ExplosionScript>();
    registry.add<ImpactScript>();
    registry.add<TargetScript>();
    registry.add<ExplosiveBarrelScript>();
    registry.add<GasTankScript>();
}

} // namespace game
