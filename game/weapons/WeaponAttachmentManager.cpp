/*
 * Fixes a weapon's attachments at creation: each kind has an index, optionally replaced by a
 * random draw, which is then passed with that kind's array to a shared helper. The reference that
 * comes back is stored and read later through the Get functions, so these return nothing useful
 * until awake has run. Scopes differ from the other kinds, since an unsuccessful choice falls back
 * to the default scope.
 */
#include "game/weapons/WeaponAttachmentManager.h"

#include "engine/data/Reflection.h"
#include "engine/math/Random.h"
#include "game/shooter/GripBehaviour.h"
#include "game/shooter/LaserBehaviour.h"
#include "game/shooter/MuzzleBehaviour.h"
#include "game/shooter/ScopeBehaviour.h"
#include "game/weapons/Magazine.h"
#include "game/weapons/UtilitiesWeapons.h"

namespace game {

namespace {

// A random index from `first` up to, not including, the array's length. An empty array gives `first`
// (the engine's range gives its lower end when the range is empty).
template <class T>
int randomIndex(int first, const std::vector<T>& array) {
    // The cast keeps the range signed, which a lower end of -1 needs. With first -1 and three
    // entries the result is -1, 0, 1 or 2.
    return engine::Random::range(first, static_cast<int>(array.size()));
}

} // namespace

// Entries added with field are the settings awake starts from; those added with state are the
// references it works out. A new member has to be listed here by hand.
void WeaponAttachmentManager::describe(engine::TypeBuilder<WeaponAttachmentManager>& t) {
    t.field("scopeDefaultShow", &WeaponAttachmentManager::scopeDefaultShow)
        .field("scopeDefaultBehaviour", &WeaponAttachmentManager::scopeDefaultBehaviour)
        .field("scopeIndex", &WeaponAttachmentManager::scopeIndex)
        .field("scopeIndexFirst", &WeaponAttachmentManager::scopeIndexFirst)
        .field("scopeIndexRandom", &WeaponAttachmentManager::scopeIndexRandom)
        .field("scopeArray", &WeaponAttachmentManager::scopeArray)
        .field("muzzleIndex", &WeaponAttachmentManager::muzzleIndex)
        .field("muzzleIndexRandom", &WeaponAttachmentManager::muzzleIndexRandom)
        .field("muzzleArray", &WeaponAttachmentManager::muzzleArray)
        .field("laserIndex", &WeaponAttachmentManager::laserIndex)
        .field("laserIndexRandom", &WeaponAttachmentManager::laserIndexRandom)
        .field("laserArray", &WeaponAttachmentManager::laserArray)
        .field("gripIndex", &WeaponAttachmentManager::gripIndex)
        .field("gripIndexRandom", &WeaponAttachmentManager::gripIndexRandom)
        .field("gripArray", &WeaponAttachmentManager::gripArray)
        .field("magazineIndex", &WeaponAttachmentManager::magazineIndex)
        .field("magazineIndexRandom", &WeaponAttachmentManager::magazineIndexRandom)
        .field("magazineArray", &WeaponAttachmentManager::magazineArray)
        .state("scopeBehaviour", &WeaponAttachmentManager::scopeBehaviour)
        .state("muzzleBehaviour", &WeaponAttachmentManager::muzzleBehaviour)
        .state("laserBehaviour", &WeaponAttachmentManager::laserBehaviour)
        .state("gripBehaviour", &WeaponAttachmentManager::gripBehaviour)
        .state("magazineBehaviour", &WeaponAttachmentManager::magazineBehaviour);
}

void WeaponAttachmentManager::awake() {
    // The draw overwrites the index, so the member afterwards tells what was picked. Starting at
    // scopeIndexFirst lets -1, no scope, be one of the results.
    if (scopeIndexRandom) scopeIndex = randomIndex(scopeIndexFirst, scopeArray);
    scopeBehaviour = UtilitiesWeapons::SelectAndSetActive(scopeArray, scopeIndex);
    // Without a scope from the array the default becomes the equipped one, even when
    // scopeDefaultShow is false and its object is hidden. The default itself may be unset, hence
    // the check before its object is touched.
    if (!scopeBehaviour) {
        scopeBehaviour = scopeDefaultBehaviour;
        if (ScopeBehaviour* iron = scopeBehaviour.get()) iron->sceneObject().setActive(scopeDefaultShow);
    }

    // The remaining kinds draw from 0, so a random draw never gives -1; only an authored index
    // can.
    if (muzzleIndexRandom) muzzleIndex = randomIndex(0, muzzleArray);
    muzzleBehaviour = UtilitiesWeapons::SelectAndSetActive(muzzleArray, muzzleIndex);
    if (laserIndexRandom) laserIndex = randomIndex(0, laserArray);
    laserBehaviour = UtilitiesWeapons::SelectAndSetActive(laserArray, laserIndex);
    if (gripIndexRandom) gripIndex = randomIndex(0, gripArray);
    gripBehaviour = UtilitiesWeapons::SelectAndSetActive(gripArray, gripIndex);
    if (magazineIndexRandom) magazineIndex = randomIndex(0, magazineArray);
    magazineBehaviour = UtilitiesWeapons::SelectAndSetActive(magazineArray, magazineIndex);
}

} // namespace game
