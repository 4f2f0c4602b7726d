/*
 * Holds a weapon's runtime state: its round count, its equipped attachments and the animator that
 * plays its actions. The awake method finds the components and the player's camera, then start
 * fetches the attachments and fills the magazine. Fire uses up rounds and FillAmmunition adds
 * them, while Reload only plays the sound and animation. The slide's position is stored nowhere
 * but in the animator, where SetSlideBack writes it and IsSlideBack reads it.
 */
#include "game/weapons/Weapon.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/data/ObjectTemplate.h"
#include "engine/data/Reflection.h"
#include "engine/log/Console.h"
#include "engine/render/Camera.h"
#include "game/shooter/AHashes.h"
#include "game/shooter/CharacterBehaviour.h"
#include "game/shooter/GripBehaviour.h"
#include "game/shooter/IAudioManagerService.h"
#include "game/shooter/IGameModeService.h"
#include "game/shooter/LaserBehaviour.h"
#include "game/shooter/MagazineBehaviour.h"
#include "game/shooter/MuzzleBehaviour.h"
#include "game/shooter/ScopeBehaviour.h"
#include "game/shooter/ServiceLocator.h"
#include "game/shooter/WeaponAttachmentManagerBehaviour.h"

namespace game {

namespace {

// The names the weapon's own controller is addressed by, hashed once.
struct WeaponHashes {
    int fire = AHashes::Hash("Fire");
    int reload = AHashes::Hash("Reload");
    int reloadEmpty = AHashes::Hash("Reload Empty");
    int reloadOpen = AHashes::Hash("Reload Open");
    int reloading = AHashes::Hash("Reloading");
    int slideBack = AHashes::Hash("Slide Back");
};
// The static local is built on the first call, so the names are hashed once and shared by all
// weapons.
const WeaponHashes& hashes() {
    static const WeaponHashes h;
    return h;
}

const char* const kNoScope = "Weapon has no scope equipped!";

} // namespace

void Weapon::describe(engine::TypeBuilder<Weapon>& t) {
    t.field("multiplierMovementSpeed", &Weapon::multiplierMovementSpeed)
        .field("automatic", &Weapon::automatic)
        .field("boltAction", &Weapon::boltAction)
        .field("roundsPerMinutes", &Weapon::roundsPerMinutes)
        .field("cycledReload", &Weapon::cycledReload)
        .field("canReloadWhenFull", &Weapon::canReloadWhenFull)
        .field("automaticReloadOnEmpty", &Weapon::automaticReloadOnEmpty)
        .field("automaticReloadOnEmptyDelay", &Weapon::automaticReloadOnEmptyDelay)
        .field("canReloadAimed", &Weapon::canReloadAimed)
        .field("controller", &Weapon::controller)
        .field("spriteBody", &Weapon::spriteBody)
        .field("audioClipHolster", &Weapon::audioClipHolster)
        .field("audioClipUnholster", &Weapon::audioClipUnholster)
        .field("audioClipReload", &Weapon::audioClipReload)
        .field("audioClipReloadEmpty", &Weapon::audioClipReloadEmpty)
        .field("audioClipReloadOpen", &Weapon::audioClipReloadOpen)
        .field("audioClipReloadInsert", &Weapon::audioClipReloadInsert)
        .field("audioClipReloadClose", &Weapon::audioClipReloadClose)
        .field("audioClipFireEmpty", &Weapon::audioClipFireEmpty)
        .field("audioClipBoltAction", &Weapon::audioClipBoltAction)
        .field("weaponName", &Weapon::weaponName)
        .field("shotCount", &Weapon::shotCount)
        .field("spread", &Weapon::spread)
        .field("projectileImpulse", &Weapon::projectileImpulse)
        .field("socketEjection", &Weapon::socketEjection)
        .field("templateCasing", &Weapon::templateCasing)
        .field("templateProjectile", &Weapon::templateProjectile)
        .state("ammunitionCurrent", &Weapon::ammunitionCurrent)
        .readOnly("slideBack", &Weapon::IsSlideBack)
        .method("Fire", &Weapon::Fire)
        .method("Reload", &Weapon::Reload)
        .method("FillAmmunition", &Weapon::FillAmmunition)
        .method("SetSlideBack", &Weapon::SetSlideBack)
        .method("EjectCasing", &Weapon::EjectCasing);
}

void Weapon::awake() {
    animator = sceneObject().getComponent<engine::Animator>();
    attachmentManager = sceneObject().getComponent<WeaponAttachmentManagerBehaviour>();
    characterBehaviour = ServiceLocator::Current().Get<IGameModeService>().GetPlayerCharacter();
    // Without a player character or a world camera, playerCamera stays empty and Fire returns at
    // once.
    if (characterBehaviour)
        if (engine::Camera* camera = characterBehaviour->GetCameraWorld().get()) playerCamera = &camera->transform();
}

void Weapon::start() {
    if (WeaponAttachmentManagerBehaviour* manager = attachmentManager.get()) {
        scopeBehaviour = manager->GetEquippedScope();
        magazineBehaviour = manager->GetEquippedMagazine();
        muzzleBehaviour = manager->GetEquippedMuzzle();
        laserBehaviour = manager->GetEquippedLaser();
        gripBehaviour = manager->GetEquippedGrip();
    }
    // This has to follow the lookup above, because the capacity comes from the magazine and would
    // be 0 without it.
    ammunitionCurrent = GetAmmunitionTotal();
}

Weapon::Clip Weapon::GetAudioClipFire() const { return muzzleBehaviour ? muzzleBehaviour->GetAudioClipFire() : Clip{}; }

int Weapon::GetAmmunitionTotal() const { return magazineBehaviour ? magazineBehaviour->GetAmmunitionTotal() : 0; }

// Without a scope the error is logged on each call and 1 is returned, which leaves a multiplied
// field of view unchanged.
float Weapon::GetFieldOfViewMultiplierAim() const {
    if (scopeBehaviour) return scopeBehaviour->GetFieldOfViewMultiplierAim();
    engine::Console::error(kNoScope);
    return 1.0f;
}

float Weapon::GetFieldOfViewMultiplierAimWeapon() const {
    if (scopeBehaviour) return scopeBehaviour->GetFieldOfViewMultiplierAimWeapon();
    engine::Console::error(kNoScope);
    return 1.0f;
}

void Weapon::Fire(float /*spreadMultiplier*/) {
    if (!muzzleBehaviour || !playerCamera) return;
    if (engine::Animator* own = animator.get()) own->play(hashes().fire, 0, 0.0f);
    // True when no round is left: the count is held at 0 and the slide is set back.
    if (ammunitionCurrent - 1 < 0) {
        ammunitionCurrent = 0;
        SetSlideBack(1);
        return;
    }
    // Firing the last round takes the count from 1 to 0 and sets the slide back in the same call.
    // The upper bound matters if the count exceeds the capacity: 30 rounds with a capacity of 10
    // become min(29, 10) = 10.
    ammunitionCurrent = std::min(ammunitionCurrent - 1, GetAmmunitionTotal());
    if (ammunitionCurrent == 0) SetSlideBack(1);
}

// Leaves the round count alone; FillAmmunition changes it. The sound is played even when the
// weapon has no animator.
void Weapon::Reload() {
    engine::Animator* own = animator.get();
    if (own) own->setBool(hashes().reloading, true);
    ServiceLocator::Current().Get<IAudioManagerService>().PlayOneShot(
        HasAmmunition() ? audioClipReload : audioClipReloadEmpty, AudioSettings(1.0f, 0.0f, false));
    if (!own) return;
    // A cycled reload opens the same way whether or not rounds remain; otherwise an empty weapon
    // gets its own state. The sound above depends on the ammunition alone.
    const int state = cycledReload ? hashes().reloadOpen : HasAmmunition() ? hashes().reload : hashes().reloadEmpty;
    own->play(state, 0, 0.0f);
}

void Weapon::FillAmmunition(int amount) {
    const int capacity = GetAmmunitionTotal();
    // An amount of 0 means fill completely. With a capacity of 10 and 7 rounds left, adding 5
    // gives 12, cut to 10, while adding 2 gives 9. A negative amount removes rounds, down to 0 at
    // the lowest. The capacity must not be negative, as std::clamp needs its lower bound to be no
    // greater than its upper.
    ammunitionCurrent = amount != 0 ? std::clamp(ammunitionCurrent + amount, 0, capacity) : capacity;
}

bool Weapon::IsSlideBack() const {
    const engine::Animator* own = animator.get();
    // A weapon without an animator reports false.
    return own && own->getBool(hashes().slideBack);
}

// Any value other than 0 sets the slide back, and 0 releases it.
void Weapon::SetSlideBack(int back) {
    if (engine::Animator* own = animator.get()) own->setBool(hashes().slideBack, back != 0);
}

} // namespace game
