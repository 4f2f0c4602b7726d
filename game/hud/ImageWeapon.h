#pragma once

#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "game/hud/Element.h"

namespace engine {
class Image;
} // namespace engine

namespace game {

class WeaponAttachmentManagerBehaviour;

// The picture of the equipped weapon: its body, and one picture per fitted attachment (the scope's
// only while an optic other than the default sights is fitted).
class ImageWeapon : public Element {
public:
    engine::Color imageColor = engine::Color::white();
    engine::Ref<engine::Image> imageWeaponBody;
    engine::Ref<engine::Image> imageWeaponGrip;
    engine::Ref<engine::Image> imageWeaponLaser;
    engine::Ref<engine::Image> imageWeaponMuzzle;
    engine::Ref<engine::Image> imageWeaponMagazine;
    engine::Ref<engine::Image> imageWeaponScope;
    engine::Ref<engine::Image> imageWeaponScopeDefault;
    engine::Ref<WeaponAttachmentManagerBehaviour> attachmentManagerBehaviour;

    // On creation: the images on its own object, which take `imageColor`.
    void awake() override;
    void Tick() override;

    // The image shows `sprite`, and is enabled only when there is one and `forceHide` is false.
    static void AssignSprite(engine::Image* image, const std::string& sprite, bool forceHide);

    static void describe(engine::TypeBuilder<ImageWeapon>& t);

private:
    std::vector<engine::Ref<engine::Image>> ownImages_;
};

} // namespace game
