/*
 * Keeps the weapon picture in step with the equipped weapon by polling it every tick. The weapon
 * yields the body sprite and its attachment manager, the manager yields each fitted attachment,
 * and each sprite goes through AssignSprite, which also decides whether the image shows. A missing
 * weapon or manager ends the tick early and leaves the remaining images as they were.
 */
#include "game/hud/ImageWeapon.h"

#include "engine/data/Reflection.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Image.h"
#include "game/shooter/GripBehaviour.h"
#include "game/shooter/LaserBehaviour.h"
#include "game/shooter/MagazineBehaviour.h"
#include "game/shooter/MuzzleBehaviour.h"
#include "game/shooter/ScopeBehaviour.h"
#include "game/shooter/WeaponAttachmentManagerBehaviour.h"
#include "game/shooter/WeaponBehaviour.h"

namespace game {

namespace {

// Lives as long as the program, so spriteOf can return a reference to it when there is no
// attachment.
const std::string noSprite;

// The attachment's picture, or none when the weapon has no such attachment.
template <class Attachment>
const std::string& spriteOf(const engine::Ref<Attachment>& attachment) {
    const Attachment* a = attachment.get();
    return a ? a->GetSprite() : noSprite;
}

} // namespace

void ImageWeapon::describe(engine::TypeBuilder<ImageWeapon>& t) {
    t.field("imageColor", &ImageWeapon::imageColor)
        .field("imageWeaponBody", &ImageWeapon::imageWeaponBody)
        .field("imageWeaponGrip", &ImageWeapon::imageWeaponGrip)
        .field("imageWeaponLaser", &ImageWeapon::imageWeaponLaser)
        .field("imageWeaponMuzzle", &ImageWeapon::imageWeaponMuzzle)
        .field("imageWeaponMagazine", &ImageWeapon::imageWeaponMagazine)
        .field("imageWeaponScope", &ImageWeapon::imageWeaponScope)
        .field("imageWeaponScopeDefault", &ImageWeapon::imageWeaponScopeDefault);
}

// A null image is ignored, so any of the image fields may be left unassigned.
void ImageWeapon::AssignSprite(engine::Image* image, const std::string& sprite, bool forceHide) {
    if (!image) return;
    // Compared first: the same picture every frame costs no copy of its name.
    if (image->sprite() != sprite) image->setSprite(sprite);
    image->setEnabled(!sprite.empty() && !forceHide);
}

void ImageWeapon::awake() {
    Element::awake();
    // Gathered once; an image component added to the object later does not take the colour.
    for (engine::Image* image : sceneObject().getComponents<engine::Image>()) ownImages_.emplace_back(image);
}

void ImageWeapon::Tick() {
    // Comes before the weapon check, so a change of imageColor shows even with no weapon equipped.
    for (const engine::Ref<engine::Image>& own : ownImages_)
        if (engine::Image* image = own.get()) image->setColor(imageColor);

    const WeaponBehaviour* weapon = equippedWeaponBehaviour.get();
    if (!weapon) return;
    attachmentManagerBehaviour = weapon->GetAttachmentManager();
    AssignSprite(imageWeaponBody.get(), weapon->GetSpriteBody(), false);
    const WeaponAttachmentManagerBehaviour* manager = attachmentManagerBehaviour.get();
    if (!manager) return;

    const engine::Ref<ScopeBehaviour> scopeDefault = manager->GetEquippedScopeDefault();
    const engine::Ref<ScopeBehaviour> scope = manager->GetEquippedScope();
    AssignSprite(imageWeaponScopeDefault.get(), spriteOf(scopeDefault), !scopeDefault);
    // Hidden when the equipped scope is the default one itself, so the same sights are not shown
    // by two images. The default image is not hidden in turn when another optic is fitted.
    AssignSprite(imageWeaponScope.get(), spriteOf(scope), !scope || scope.get() == scopeDefault.get());

    const engine::Ref<MagazineBehaviour> magazine = manager->GetEquippedMagazine();
    AssignSprite(imageWeaponMagazine.get(), spriteOf(magazine), !magazine);
    const engine::Ref<LaserBehaviour> laser = manager->GetEquippedLaser();
    AssignSprite(imageWeaponLaser.get(), spriteOf(laser), !laser);
    const engine::Ref<GripBehaviour> grip = manager->GetEquippedGrip();
    AssignSprite(imageWeaponGrip.get(), spriteOf(grip), !grip);
    const engine::Ref<MuzzleBehaviour> muzzle = manager->GetEquippedMuzzle();
    AssignSprite(imageWeaponMuzzle.get(), spriteOf(muzzle), !muzzle);
}

} // namespace game
