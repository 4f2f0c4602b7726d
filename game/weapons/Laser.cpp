/*
 * Drives a weapon's beam: update casts a ray each frame and stretches the beam's parent to match,
 * while Toggle, Reapply and Hide switch the beam object on and off. The active flag is the lasting
 * choice, and Reapply copies it to the scene. The parent is looked up once in awake, and update
 * does nothing without it.
 */
#include "game/weapons/Laser.h"

#include "engine/audio/AudioClip.h"
#include "engine/data/Reflection.h"
#include "engine/physics/Physics.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "game/shooter/IAudioManagerService.h"
#include "game/shooter/ServiceLocator.h"

namespace game {

void Laser::describe(engine::TypeBuilder<Laser>& t) {
    t.field("sprite", &Laser::sprite)
        .field("laserType", &Laser::laserType)
        .field("active", &Laser::active)
        .field("turnOffWhileRunning", &Laser::turnOffWhileRunning)
        .field("turnOffWhileAiming", &Laser::turnOffWhileAiming)
        .field("toggleClip", &Laser::toggleClip)
        .field("toggleAudioSettings", &Laser::toggleAudioSettings)
        .field("laserTransform", &Laser::laserTransform)
        .field("beamThickness", &Laser::beamThickness)
        .field("beamMaxDistance", &Laser::beamMaxDistance)
        .method("Toggle", &Laser::Toggle)
        .method("Reapply", &Laser::Reapply)
        .method("Hide", &Laser::Hide);
}

void Laser::awake() {
    if (engine::Transform* beam = laserTransform.get()) beamParent = beam->parent();
}

void Laser::update() {
    engine::Transform* beam = laserTransform.get();
    engine::Transform* parent = beamParent.get();
    if (!beam || !parent) return;
    // The parent's forward axis gives the direction, but the ray starts at the beam's own
    // position.
    const engine::Vector3 direction = parent->forward().normalized(); // zero when too short
    engine::RaycastHit hit;
    const bool hitSomething = engine::Physics::raycast(beam->position(), direction, hit, beamMaxDistance,
                                                       engine::LayerMask{~0u});
    // A hit at distance 20 gives a length of 100; a miss uses beamMaxDistance unscaled.
    const float length = hitSomething ? hit.distance * 5.0f : beamMaxDistance;
    parent->setLocalScale({beamThickness, beamThickness, length});
}

void Laser::Toggle() {
    active = !active;
    // The flag is flipped first because Reapply reads it.
    Reapply();
    if (toggleClip) ServiceLocator::Current().Get<IAudioManagerService>().PlayOneShot(toggleClip, toggleAudioSettings);
}

void Laser::Reapply() {
    if (engine::Transform* beam = laserTransform.get()) beam->sceneObject().setActive(active);
}

// Leaves active untouched, so a later Reapply brings back a beam that was on.
void Laser::Hide() {
    if (engine::Transform* beam = laserTransform.get()) beam->sceneObject().setActive(false);
}

} // namespace game
