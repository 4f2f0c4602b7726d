#pragma once

#include "engine/core/Ref.h"
#include "engine/scene/Behaviour.h"

namespace game {

class GripBehaviour;
class LaserBehaviour;
class MagazineBehaviour;
class MuzzleBehaviour;
class ScopeBehaviour;

// A weapon's attachments as the weapon, the motions and the heads-up display see them.
//
// The lifecycle hooks come first and are Behaviour's own (on creation, once before the first frame,
// every frame, after all frame updates), empty here. Attachments that are not equipped come back empty.
class WeaponAttachmentManagerBehaviour : public engine::Behaviour {
public:
    virtual engine::Ref<ScopeBehaviour> GetEquippedScope() const = 0;
    virtual engine::Ref<ScopeBehaviour> GetEquippedScopeDefault() const = 0;
    virtual engine::Ref<MagazineBehaviour> GetEquippedMagazine() const = 0;
    virtual engine::Ref<MuzzleBehaviour> GetEquippedMuzzle() const = 0;
    virtual engine::Ref<LaserBehaviour> GetEquippedLaser() const = 0;
    virtual engine::Ref<GripBehaviour> GetEquippedGrip() const = 0;
};

} // namespace game
