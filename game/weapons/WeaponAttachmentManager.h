#pragma once

#include <vector>

#include "engine/core/Ref.h"
#include "game/shooter/WeaponAttachmentManagerBehaviour.h"

namespace engine {
template <class T>
class TypeBuilder;
} // namespace engine

namespace game {

class Magazine;

// Chooses, when the weapon is created, one scope, muzzle, laser, grip and magazine among the weapon's
// attachments (by index, or at random where the flag says so), shows those and hides the others.
class WeaponAttachmentManager : public WeaponAttachmentManagerBehaviour {
public:
    bool scopeDefaultShow = true; // show the iron sights when no other scope is chosen
    engine::Ref<ScopeBehaviour> scopeDefaultBehaviour;
    int scopeIndex = -1;          // -1: none
    int scopeIndexFirst = -1;     // lowest index of a random scope draw
    bool scopeIndexRandom = false;
    std::vector<engine::Ref<ScopeBehaviour>> scopeArray;
    int muzzleIndex = 0;
    bool muzzleIndexRandom = true;
    std::vector<engine::Ref<MuzzleBehaviour>> muzzleArray;
    int laserIndex = -1;
    bool laserIndexRandom = true;
    std::vector<engine::Ref<LaserBehaviour>> laserArray;
    int gripIndex = -1;
    bool gripIndexRandom = true;
    std::vector<engine::Ref<GripBehaviour>> gripArray;
    int magazineIndex = 0;
    bool magazineIndexRandom = true;
    std::vector<engine::Ref<Magazine>> magazineArray;

    static void describe(engine::TypeBuilder<WeaponAttachmentManager>& t);

    // On creation: the choice, in the order scope, muzzle, laser, grip, magazine.
    void awake() override;

    engine::Ref<ScopeBehaviour> GetEquippedScope() const override { return scopeBehaviour; }
    engine::Ref<ScopeBehaviour> GetEquippedScopeDefault() const override { return scopeDefaultBehaviour; }
    engine::Ref<MagazineBehaviour> GetEquippedMagazine() const override { return magazineBehaviour; }
    engine::Ref<MuzzleBehaviour> GetEquippedMuzzle() const override { return muzzleBehaviour; }
    engine::Ref<LaserBehaviour> GetEquippedLaser() const override { return laserBehaviour; }
    engine::Ref<GripBehaviour> GetEquippedGrip() const override { return gripBehaviour; }

private:
    engine::Ref<ScopeBehaviour> scopeBehaviour;
    engine::Ref<MuzzleBehaviour> muzzleBehaviour;
    engine::Ref<LaserBehaviour> laserBehaviour;
    engine::Ref<GripBehaviour> gripBehaviour;
    engine::Ref<MagazineBehaviour> magazineBehaviour;
};

} // namespace game
