/*
 * Runs the player character as a set of flags and axes that input callbacks write and the frame
 * update reads. A callback checks the gating rules, raises an action flag and starts an animation;
 * the matching AnimationEnded event lowers the flag, and until then the rules hold back
 * conflicting actions. Held fire, from the input action or the on-screen button, is served in
 * update(), which also pushes movement, look and aim to the arms' animator and derives both fields
 * of view from the values it reads back. A weapon change runs as a routine that holsters, swaps
 * the weapon and its animator controller, then draws. awake() has to equip the inventory before
 * anything else uses the weapon, and start() looks up the layer indices that the animation calls
 * rely on.
 */
#include "game/shooter/Character.h"

#include <algorithm>
#include <charconv>
#include <string>
#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/data/ObjectTemplate.h"
#include "engine/data/Reflection.h"
#include "engine/data/SceneLoader.h"
#include "engine/input/CallbackContext.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"
#include "game/mission/EnemyManager.h"
#include "game/shooter/AHashes.h"
#include "game/shooter/InventoryBehaviour.h"
#include "game/shooter/LowerWeapon.h"
#include "game/shooter/MagazineBehaviour.h"
#include "game/shooter/MovementBehaviour.h"
#include "game/shooter/ScopeBehaviour.h"
#include "game/shooter/WeaponAttachmentManagerBehaviour.h"
#include "game/shooter/WeaponBehaviour.h"

namespace game {

namespace {

// The arms' states and layers the character plays by name, and the names it writes outside the
// shared table, hashed once.
struct ArmsNames {
    // These strings have to match the state names in the arms' controllers exactly, because only
    // the hash is passed to the animator.
    int fire = AHashes::Hash("Fire");
    int fireEmpty = AHashes::Hash("Fire Empty");
    int reload = AHashes::Hash("Reload");
    int reloadEmpty = AHashes::Hash("Reload Empty");
    int reloadOpen = AHashes::Hash("Reload Open");
    int inspect = AHashes::Hash("Inspect");
    int grenadeThrow = AHashes::Hash("Grenade Throw");
    int knifeAttack = AHashes::Hash("Knife Attack");
    int unholster = AHashes::Hash("Unholster");
    int playRateLocomotion = AHashes::Hash("Play Rate Locomotion");
};
const ArmsNames& names() {
    // A function-local static is built on the first call, so the hashing happens once and does not
    // depend on the initialization order of globals in other source files.
    static const ArmsNames n;
    return n;
}

// Taken off per shot whose ray reaches an enemy, whichever weapon is in hand.
constexpr float kHitDamage = 5.0f;

// A held button: set while held, or, when it does not need holding, flipped by each press.
void holdOrToggle(bool hold, const engine::CallbackContext& context, bool& held) {
    if (!hold) {
        // Only the performed phase flips the flag. Reacting to started as well would flip it twice
        // in one press and leave it where it began.
        if (context.performed()) held = !held;
    } else if (context.started()) {
        held = true;
    } else if (context.cancelled()) {
        held = false;
    }
}

// Moves `alpha` toward `target` by the frame's share of `rate`.
float approach(float alpha, float target, float rate) {
    // The share is clamped to 1 so that a long frame lands on the target instead of overshooting
    // it. With a frame of 0.02 s and a rate of 12 the share is 0.24, so going from 0 to 1 gives
    // 0.24, then 0.24 + 0.76 * 0.24 = 0.4224. The steps shrink as the target gets nearer.
    return alpha + (target - alpha) * engine::mathf::clamp01(engine::Time::deltaTime() * rate);
}

} // namespace

// Registers members under string names in three groups: fields for the configured values, states
// for what changes at run time, and methods that can be called by name. The strings are the lookup
// keys, unusual spellings included, so renaming one means changing whatever refers to it as well.
void Character::describe(engine::TypeBuilder<Character>& t) {
    using C = Character;
    t.field("weaponIndexEquippedAtStart", &C::weaponIndexEquippedAtStart)
        .field("inventory", &C::inventory)
        .field("lowerWeapon", &C::lowerWeapon)
        .field("grenadesUnlimited", &C::grenadesUnlimited)
        .field("grenadeTotal", &C::grenadeTotal)
        .field("grenadeSpawnOffset", &C::grenadeSpawnOffset)
        .field("grenadeTemplate", &C::grenadeTemplate)
        .field("knife", &C::knife)
        .field("cameraWorld", &C::cameraWorld)
        .field("cameraDepth", &C::cameraDepth)
        .field("dampTimeTurning", &C::dampTimeTurning)
        .field("dampTimeLocomotion", &C::dampTimeLocomotion)
        .field("dampTimeAiming", &C::dampTimeAiming)
        .field("runningInterpolationSpeed", &C::runningInterpolationSpeed)
        .field("aimingSpeedMultiplier", &C::aimingSpeedMultiplier)
        .field("characterAnimator", &C::characterAnimator)
        .field("fieldOfView", &C::fieldOfView)
        .field("fieldOfViewRunningMultiplier", &C::fieldOfViewRunningMultiplier)
        .field("fieldOfViewWeapon", &C::fieldOfViewWeapon)
        .field("audioClipsMelee", &C::audioClipsMelee)
        .field("audioClipsGrenadeThrow", &C::audioClipsGrenadeThrow)
        .field("holdToRun", &C::holdToRun)
        .field("holdToAim", &C::holdToAim)
        .field("EnemyLayer", &C::EnemyLayer)
        .field("Aim", &C::Aim)
        .state("aiming", &C::aiming)
        .state("running", &C::running)
        .state("holstered", &C::holstered)
        .state("holstering", &C::holstering)
        .state("reloading", &C::reloading)
        .state("inspecting", &C::inspecting)
        .state("throwingGrenade", &C::throwingGrenade)
        .state("meleeing", &C::meleeing)
        .state("bolting", &C::bolting)
        .state("lastShotTime", &C::lastShotTime)
        .state("aimingAlpha", &C::aimingAlpha)
        .state("runningAlpha", &C::runningAlpha)
        .state("axisLook", &C::axisLook)
        .state("axisMovement", &C::axisMovement)
        .state("grenadeCount", &C::grenadeCount)
        .state("holdingButtonAim", &C::holdingButtonAim)
        .state("holdingButtonRun", &C::holdingButtonRun)
        .state("holdingButtonFire", &C::holdingButtonFire)
        .state("cursorLocked", &C::cursorLocked)
        .state("shotsFired", &C::shotsFired)
        .state("DoFire", &C::DoFire)
        .state("DoAim", &C::DoAim)
        .method("OnTryFire", &C::OnTryFire)
        .method("OnTryPlayReload", &C::OnTryPlayReload)
        .method("OnTryInspect", &C::OnTryInspect)
        .method("OnTryAiming", &C::OnTryAiming)
        .method("OnTryHolster", &C::OnTryHolster)
        .method("OnTryThrowGrenade", &C::OnTryThrowGrenade)
        .method("OnTryMelee", &C::OnTryMelee)
        .method("OnTryRun", &C::OnTryRun)
        .method("OnTryJump", &C::OnTryJump)
        .method("OnTryInventoryNext", &C::OnTryInventoryNext)
        .method("OnTrySelectWeapon", &C::OnTrySelectWeapon)
        .method("OnLockCursor", &C::OnLockCursor)
        .method("OnMove", &C::OnMove)
        .method("OnLook", &C::OnLook)
        .method("OnUpdateTutorial", &C::OnUpdateTutorial)
        .method("StartFring", &C::StartFring)
        .method("StopFirirng", &C::StopFirirng)
        .method("StartAim", &C::StartAim)
        .method("StopAim", &C::StopAim)
        .method("EjectCasing", &C::EjectCasing)
        .method("FillAmmunition", &C::FillAmmunition)
        .method("SetSlideBack", &C::SetSlideBack)
        .method("SetActiveMagazine", &C::SetActiveMagazine)
        .method("Grenade", &C::Grenade)
        .method("AnimationEndedBolt", &C::AnimationEndedBolt)
        .method("AnimationEndedReload", &C::AnimationEndedReload)
        .method("AnimationEndedGrenadeThrow", &C::AnimationEndedGrenadeThrow)
        .method("AnimationEndedMelee", &C::AnimationEndedMelee)
        .method("AnimationEndedInspect", &C::AnimationEndedInspect)
        .method("AnimationEndedHolster", &C::AnimationEndedHolster);
}

// --- lifecycle ---

void Character::awake() {
    cursorLocked = true;
    movementBehaviour = sceneObject().getComponent<MovementBehaviour>();
    // The inventory must equip its starting weapon before RefreshWeaponSetup() asks it for the
    // equipped one; in the other order the setup could find no weapon and leave the arms without a
    // controller.
    inventory->Init(weaponIndexEquippedAtStart);
    RefreshWeaponSetup();
}

void Character::start() {
    // grenadeTotal stays as the configured maximum while grenadeCount is the number that Grenade()
    // takes from.
    grenadeCount = grenadeTotal;
    if (engine::SceneObject* k = knife.get()) k->setActive(false);
    // The indices are looked up once and kept, although each weapon brings its own controller.
    // Every weapon's controller therefore needs these layers at the same positions, or the
    // animations would play on the wrong layer after a swap.
    layerHolster = characterAnimator->getLayerIndex("Layer Holster");
    layerActions = characterAnimator->getLayerIndex("Layer Actions");
    layerOverlay = characterAnimator->getLayerIndex("Layer Overlay");
}

void Character::update() {
    WeaponBehaviour& weapon = *equippedWeapon; // required from the first frame on
    // Aiming is settled before running because CanRun() refuses while `aiming` is set; swapping
    // the two lines would judge running by the previous frame's aim.
    aiming = (holdingButtonAim || DoAim) && CanAim();
    running = holdingButtonRun && CanRun();

    // A weapon that was out of sight when it was equipped (under a cutscene camera) makes its
    // attachment manager and chooses its attachments only as it comes into view, after the setup
    // looked for them: take them then, so the scope that is fitted is the one that aims.
    if (!weaponAttachmentManager && weapon.sceneObject().activeInHierarchy()) takeAttachments(weapon);
    // The scope is told only on a change, by comparing with the value stored at the end of the
    // previous frame. A steady aim sends nothing more.
    if (aiming != wasAiming) {
        if (ScopeBehaviour* scope = equippedWeaponScope.get()) aiming ? scope->OnAim() : scope->OnAimStop();
    }

    if (holdingButtonFire || DoFire) {
        if (CanPlayAnimationFire() && weapon.HasAmmunition() && weapon.IsAutomatic()) {
            // At most one shot leaves per frame, however much time has passed. At an interval of
            // 0.1 s and frames of 0.04 s, a shot at 0 is followed by one at 0.12, the first frame
            // more than 0.1 s later.
            if (engine::Time::time() - lastShotTime > secondsPerShot()) Fire();
            _IsReloading = false;
        } else {
            shotsFired = 0;
            if (!_IsReloading) {
                PlayReloadAnimation();
                _IsReloading = true;
            }
        }
    }

    // The animator must be fed before the next line reads AimingAlpha back. UpdateAnimator() sets
    // the target with damping, and the eased result drives the fields of view, so the zoom keeps
    // pace with the arms' aim.
    UpdateAnimator();
    aimingAlpha = characterAnimator->getFloat(AHashes::Get().AimingAlpha);
    crouchingAlpha = approach(crouchingAlpha, IsCrouching() ? 1.0f : 0.0f, 12.0f);
    runningAlpha = approach(runningAlpha, running ? 1.0f : 0.0f, runningInterpolationSpeed);

    // A weapon out of sight (the view handed to a cutscene camera) has not taken its attachments
    // yet; the fields of view wait for it.
    const float aimed = engine::mathf::clamp01(aimingAlpha);
    if (!weapon.sceneObject().activeInHierarchy()) {
        // This early exit must store the aim too; otherwise the comparison above would see the
        // same change every frame and notify the scope again and again.
        wasAiming = aiming;
        return;
    }
    if (engine::Camera* world = cameraWorld.get()) {
        // Blends from the plain field of view to the weapon's aimed one, then widens the result
        // for running. With a field of view of 100, an aim multiplier of 0.8 and half aim, it is
        // 100 + (80 - 100) * 0.5 = 90; at full run with a multiplier of 1.05 it becomes 94.5.
        const float aimFov = fieldOfView + (fieldOfView * weapon.GetFieldOfViewMultiplierAim() - fieldOfView) * aimed;
        world->fieldOfView = (1.0f + (fieldOfViewRunningMultiplier - 1.0f) * engine::mathf::clamp01(runningAlpha)) * aimFov;
    }
    // The arms camera follows the aim with the weapon's own multiplier but takes no running
    // factor, so the arms keep their size while the world view widens.
    if (engine::Camera* depth = cameraDepth.get())
        depth->fieldOfView = fieldOfViewWeapon +
                             (fieldOfViewWeapon * weapon.GetFieldOfViewMultiplierAimWeapon() - fieldOfViewWeapon) * aimed;
    wasAiming = aiming;
}

bool Character::IsLowered() const {
    const LowerWeapon* lower = lowerWeapon.get();
    return lower && lower->IsLowered();
}

bool Character::IsCrouching() const {
    const MovementBehaviour* movement = movementBehaviour.get();
    return movement && movement->IsCrouching();
}

// Without a movement component the character counts as grounded, which keeps the locomotion play
// rate at 1 instead of easing it to a standstill.
bool Character::movementGrounded() const {
    const MovementBehaviour* movement = movementBehaviour.get();
    return !movement || movement->IsGrounded();
}

// The rate is in shots per minute: 600 gives 60 / 600 = 0.1 s between shots. Callers compare it
// with the time since lastShotTime.
float Character::secondsPerShot() const { return 60.0f / equippedWeapon->GetRateOfFire(); }

// --- the weapon ---

void Character::RefreshWeaponSetup() {
    equippedWeapon = inventory->GetEquipped();
    WeaponBehaviour* weapon = equippedWeapon.get();
    if (!weapon) return;
    characterAnimator->setRuntimeAnimatorController(weapon->GetAnimatorController());
    takeAttachments(*weapon);
}

void Character::takeAttachments(const WeaponBehaviour& weapon) {
    weaponAttachmentManager = weapon.GetAttachmentManager();
    WeaponAttachmentManagerBehaviour* manager = weaponAttachmentManager.get();
    // A null manager is also the signal on which update() calls this again, once the weapon is
    // active in the scene.
    if (!manager) return;
    equippedWeaponScope = manager->GetEquippedScope();
    equippedWeaponMagazine = manager->GetEquippedMagazine();
}

// Writes this frame's input and state to the arms. Floats given a damping time ease toward their
// value over several frames, while the bools switch at once, so update() must have settled aiming
// and running first.
void Character::UpdateAnimator() {
    const AHashes& h = AHashes::Get();
    engine::Animator& arms = *characterAnimator;
    const float dt = engine::Time::deltaTime();
    const WeaponBehaviour& weapon = *equippedWeapon;
    // Ends the animator's reload as soon as the magazine is full: with 30 of 30 rounds the
    // difference is 0. That lets a reload made of repeated steps stop after the last round needed.
    // The weapon's own animator is cleared along with the arms to keep both in step. The
    // `reloading` member is separate and waits for AnimationEndedReload().
    if (arms.getBool(h.Reloading) && weapon.GetAmmunitionTotal() - weapon.GetAmmunitionCurrent() <= 0) {
        arms.setBool(h.Reloading, false);
        if (engine::Animator* own = weapon.GetAnimator().get()) own->setBool(h.Reloading, false);
    }
    arms.setFloat(h.LeaningForward, engine::mathf::clamp01(axisMovement.y), 0.5f, dt);
    // The two axes are summed and capped, so a diagonal of (0.7, 0.7) gives 1.4 and is written as
    // 1, the same as full forward.
    arms.setFloat(h.Movement, std::min(std::abs(axisMovement.x) + std::abs(axisMovement.y), 1.0f), dampTimeLocomotion, dt);
    arms.setFloat(h.AimingSpeedMultiplier, aimingSpeedMultiplier);
    // Only the amount of turning matters here, so left and right give the same value.
    arms.setFloat(h.Turning, std::abs(axisLook.x), dampTimeTurning, dt);
    arms.setFloat(h.Horizontal, axisMovement.x, dampTimeLocomotion, dt);
    arms.setFloat(h.Vertical, axisMovement.y, dampTimeLocomotion, dt);
    arms.setFloat(h.AimingAlpha, aiming ? 1.0f : 0.0f, dampTimeAiming, dt);
    arms.setFloat(names().playRateLocomotion, movementGrounded() ? 1.0f : 0.0f, 0.2f, dt);
    const MovementBehaviour* movement = movementBehaviour.get();
    arms.setFloat(h.PlayRateLocomotionForward, movement ? movement->GetMultiplierForward() : 1.0f, 0.2f, dt);
    arms.setFloat(h.PlayRateLocomotionSideways, movement ? movement->GetMultiplierSideways() : 1.0f, 0.2f, dt);
    arms.setFloat(h.PlayRateLocomotionBackwards, movement ? movement->GetMultiplierBackwards() : 1.0f, 0.2f, dt);
    arms.setBool(h.Aim, aiming);
    arms.setBool(h.Running, running);
    arms.setBool(h.Crouching, IsCrouching());
}

// Takes one shot without checking whether it is allowed; callers have already tested the gating
// rules, the ammunition and the time since the last shot. It stamps lastShotTime, which is what
// spaces the next shot.
void Character::Fire() {
    ++shotsFired;
    lastShotTime = engine::Time::time();
    WeaponBehaviour& weapon = *equippedWeapon;
    const ScopeBehaviour* scope = equippedWeaponScope.get();
    // The scope narrows or widens the spread only while aiming; from the hip, or with no scope
    // fitted, the factor is a neutral 1.
    weapon.Fire(aiming && scope ? scope->GetMultiplierSpread() : 1.0f);
    characterAnimator->crossFade(names().fire, 0.05f, layerOverlay, 0.0f);
    // The ammunition is read after the weapon has fired, so it is the count this shot left behind.
    // The bolt is worked only if a round remains, and `bolting` then blocks firing until
    // AnimationEndedBolt().
    if (weapon.IsBoltAction() && weapon.HasAmmunition()) UpdateBolt(true);
    if (!weapon.HasAmmunition() && weapon.GetAutomaticallyReloadOnEmpty())
        startRoutine("TryReloadAutomatic", TryReloadAutomatic());
    // One ray is cast per call along the camera's forward direction, apart from whatever
    // weapon.Fire() does; the spread passed to the weapon does not bend it.
    dealHitDamage();
}

void Character::dealHitDamage() {
    // The first camera at or below the character, found again only when the one found last is gone
    // or switched off (the walk through the rig costs more than the ray).
    const engine::Camera* camera = hitCamera.get();
    if (!camera || !camera->enabled() || !camera->sceneObject().activeInHierarchy()) {
        hitCamera = sceneObject().getComponentInChildren<engine::Camera>();
        camera = hitCamera.get();
    }
    if (!camera) return;
    const engine::Transform& view = camera->transform();
    engine::RaycastHit hit;
    // The mask limits the ray to EnemyLayer, so colliders on other layers neither take the hit nor
    // stop the ray.
    if (!engine::Physics::raycast(view.position(), view.forward(), hit, engine::Physics::Infinity, EnemyLayer))
        return;
    const engine::Collider* collider = hit.collider.get();
    if (!collider) return;
    // The enemy component is looked for on the object that owns the collider; a hit on an object
    // without one deals no damage.
    if (EnemyManager* enemy = collider->sceneObject().getComponent<EnemyManager>()) enemy->TakeDamage(kHitDamage);
}

// The trigger pulled on an empty weapon: plays the dry shot on the overlay layer and starts the
// reload on the actions layer, so the two can run side by side.
void Character::FireEmpty() {
    lastShotTime = engine::Time::time();
    characterAnimator->crossFade(names().fireEmpty, 0.05f, layerOverlay, 0.0f);
    PlayReloadAnimation();
}

void Character::PlayReloadAnimation() {
    // With the on-screen aim on, this call toggles it off and hides its objects. It has to come
    // before `reloading` is set, because StartAim() does nothing during a reload.
    if (DoAim) StartAim();
    const ArmsNames& n = names();
    // A cycled reload wins over the ammunition check, so such a weapon opens the same way whether
    // or not rounds remain. Otherwise a weapon with 5 rounds left plays "Reload" and one with 0
    // plays "Reload Empty".
    const int state = equippedWeapon->HasCycledReload() ? n.reloadOpen
                      : equippedWeapon->HasAmmunition()  ? n.reload
                                                         : n.reloadEmpty;
    characterAnimator->play(state, layerActions, 0.0f);
    // The member gates the character's actions and the animator's bool steers its states. They are
    // set together but cleared apart, by the animation event and by UpdateAnimator().
    reloading = true;
    characterAnimator->setBool(AHashes::Get().Reloading, true);
    equippedWeapon->Reload();
}

engine::Routine Character::TryReloadAutomatic() {
    // The delay is read from the weapon in hand when the routine begins; the reload after it goes
    // to the weapon equipped at that moment.
    co_await engine::seconds(equippedWeapon->GetAutomaticallyReloadOnEmptyDelay());
    PlayReloadAnimation();
}

void Character::Inspect() {
    inspecting = true;
    characterAnimator->crossFade(names().inspect, 0.0f, layerActions, 0.0f);
}

// Only starts the throw. The grenade itself appears, and is counted, when the animation calls
// Grenade(), and the flag stays up until AnimationEndedGrenadeThrow().
void Character::PlayGrenadeThrow() {
    throwingGrenade = true;
    engine::Animator& arms = *characterAnimator;
    // Each arm has its own layer, so the same state is started on both. The left arm blends in
    // over 0.15 and the right over 0.05.
    arms.crossFade(names().grenadeThrow, 0.15f, arms.getLayerIndex("Layer Actions Arm Left"), 0.0f);
    arms.crossFade(names().grenadeThrow, 0.05f, arms.getLayerIndex("Layer Actions Arm Right"), 0.0f);
}

void Character::PlayMelee() {
    meleeing = true;
    engine::Animator& arms = *characterAnimator;
    arms.crossFade(names().knifeAttack, 0.05f, arms.getLayerIndex("Layer Actions Arm Left"), 0.0f);
    arms.crossFade(names().knifeAttack, 0.05f, arms.getLayerIndex("Layer Actions Arm Right"), 0.0f);
}

// Records the target pose and tells the animator, but leaves `holstering` alone; a caller that
// needs to know when the movement ends has to raise that flag itself.
void Character::SetHolstered(bool value) {
    holstered = value;
    characterAnimator->setBool(AHashes::Get().Holstered, value);
}

void Character::UpdateBolt(bool value) {
    bolting = value;
    characterAnimator->setBool(AHashes::Get().Bolt, value);
}

// Suspends across frames while the old weapon is put away. If the character is already holstered
// there is nothing to wait for and the swap is immediate.
engine::Routine Character::Equip(int index) {
    if (!holstered) {
        // Raised before the wait, since AnimationEndedHolster() is what lowers it and the routine
        // resumes only then. While it is up, CanChangeWeapon() refuses a second change.
        holstering = true;
        SetHolstered(true);
        co_await engine::until([this] { return !holstering; });
    }
    SetHolstered(false);
    // The inventory switches first because RefreshWeaponSetup() takes the controller and
    // attachments from whatever it reports as equipped.
    inventory->Equip(index);
    RefreshWeaponSetup();
    // Drawn once the new weapon's arms are in place: swapping the controller starts it afresh and
    // would drop a draw asked for before.
    characterAnimator->play(names().unholster, layerHolster, 0.0f);
}

// --- animation events ---

void Character::EjectCasing() {
    if (WeaponBehaviour* weapon = equippedWeapon.get()) weapon->EjectCasing();
}
void Character::FillAmmunition(int amount) {
    if (WeaponBehaviour* weapon = equippedWeapon.get()) weapon->FillAmmunition(amount);
}
void Character::SetSlideBack(int back) {
    if (WeaponBehaviour* weapon = equippedWeapon.get()) weapon->SetSlideBack(back);
}
void Character::SetActiveMagazine(int active) {
    if (MagazineBehaviour* magazine = equippedWeaponMagazine.get()) magazine->sceneObject().setActive(active != 0);
}

void Character::Grenade() {
    const engine::Camera* camera = cameraWorld.get();
    // Without a template or a world camera nothing is thrown and the count is left untouched.
    if (!grenadeTemplate || !camera) return;
    if (!grenadesUnlimited) --grenadeCount;
    engine::SceneObject* grenade = engine::instantiate(*grenadeTemplate);
    if (!grenade) return;
    const engine::Transform& view = camera->transform();
    // Placed along the view so that it starts clear of the camera: at (0, 2, 0) looking along (0,
    // 0, 1) with an offset of 1, it appears at (0, 2, 1), turned the way the camera faces.
    grenade->transform().setPositionAndRotation(view.position() + view.forward() * grenadeSpawnOffset, view.rotation());
}

void Character::AnimationEndedBolt() { UpdateBolt(false); }
// Firing, running, melee and the other gated actions are held back by this flag, so a reload
// animation that never sends its event would leave them blocked.
void Character::AnimationEndedReload() { reloading = false; }
void Character::AnimationEndedGrenadeThrow() { throwingGrenade = false; }
void Character::AnimationEndedMelee() { meleeing = false; }
void Character::AnimationEndedInspect() { inspecting = false; }
void Character::AnimationEndedHolster() { holstering = false; }

// --- gating rules ---

bool Character::CanAim() const {
    // Reloading is the one condition that depends on the weapon: it blocks aiming only when the
    // weapon cannot be reloaded while aimed.
    return !(holstered || inspecting || meleeing || throwingGrenade || (reloading && !equippedWeapon->CanReloadAimed()) ||
             holstering);
}

bool Character::CanRun() const {
    if (inspecting || bolting || IsCrouching() || meleeing || throwingGrenade || reloading || aiming) return false;
    // Held fire prevents running only while there are rounds to shoot; with an empty weapon the
    // button no longer matters.
    if (holdingButtonFire && equippedWeapon->HasAmmunition()) return false;
    if (axisMovement.y <= 0.0f) return false;
    // Refuses a full sideways push even with some forward input. At x = 1 the distance from 1 is
    // 0, under 0.01, so there is no running; at x = 0.7 it is 0.3 and running is allowed.
    return !(std::abs(std::abs(axisMovement.x) - 1.0f) < 0.01f);
}

bool Character::CanPlayAnimationFire() const {
    return !(holstered || holstering || meleeing || throwingGrenade || reloading || bolting || inspecting);
}

bool Character::CanPlayAnimationReload() const {
    if (reloading || meleeing || bolting || throwingGrenade || inspecting) return false;
    // A full weapon is refused unless it permits reloading when full; one that is not full passes
    // either way.
    return !(!equippedWeapon->CanReloadWhenFull() && equippedWeapon->IsFull());
}

bool Character::CanPlayAnimationGrenadeThrow() const {
    if (holstered || holstering || meleeing || throwingGrenade || reloading || bolting || inspecting) return false;
    return grenadesUnlimited || grenadeCount != 0;
}

bool Character::CanPlayAnimationMelee() const {
    return !(holstered || holstering || meleeing || throwingGrenade || reloading || bolting || inspecting);
}

bool Character::CanPlayAnimationInspect() const {
    return !(holstered || holstering || meleeing || throwingGrenade || reloading || bolting || inspecting);
}

bool Character::CanChangeWeapon() const {
    // `holstered` is deliberately absent from the list: Equip() handles a weapon already put away
    // by skipping the holster step.
    return !(holstering || meleeing || throwingGrenade || reloading || bolting || inspecting);
}

bool Character::CanPlayAnimationHolster() const {
    return !(meleeing || throwingGrenade || reloading || bolting || inspecting);
}

// --- input ---

void Character::OnTryFire(const engine::CallbackContext& context) {
    if (!cursorLocked) return;
    if (context.started()) {
        holdingButtonFire = true;
        shotsFired = 0;
    } else if (context.cancelled()) {
        holdingButtonFire = false;
        shotsFired = 0;
    } else if (context.performed()) {
        if (!CanPlayAnimationFire()) return;
        if (!equippedWeapon->HasAmmunition())
            FireEmpty();
        else if (equippedWeapon->IsAutomatic())
            shotsFired = 0; // the held-fire path of the frame update shoots
        else if (engine::Time::time() - lastShotTime > secondsPerShot())
            Fire();
    }
}

void Character::OnTryPlayReload(const engine::CallbackContext& context) {
    if (cursorLocked && context.performed() && CanPlayAnimationReload()) PlayReloadAnimation();
}

void Character::OnTryInspect(const engine::CallbackContext& context) {
    if (cursorLocked && context.performed() && CanPlayAnimationInspect()) Inspect();
}

void Character::OnTryAiming(const engine::CallbackContext& context) {
    if (cursorLocked) holdOrToggle(holdToAim, context, holdingButtonAim);
}

void Character::OnTryHolster(const engine::CallbackContext& context) {
    if (!cursorLocked) return;
    if (meleeing || throwingGrenade || reloading || bolting || inspecting) return;
    if (context.performed()) {
        SetHolstered(!holstered);
        holstering = true;
    } else if (context.started() && holstered) {
        SetHolstered(false);
        holstering = true;
    }
}

void Character::OnTryThrowGrenade(const engine::CallbackContext& context) {
    if (cursorLocked && context.performed() && CanPlayAnimationGrenadeThrow()) PlayGrenadeThrow();
}

void Character::OnTryMelee(const engine::CallbackContext& context) {
    if (cursorLocked && context.performed() && CanPlayAnimationMelee()) PlayMelee();
}

void Character::OnTryRun(const engine::CallbackContext& context) {
    if (cursorLocked) holdOrToggle(holdToRun, context, holdingButtonRun);
}

void Character::OnTryJump(const engine::CallbackContext& context) {
    if (!cursorLocked || !context.performed()) return;
    if (MovementBehaviour* movement = movementBehaviour.get()) movement->Jump();
}

void Character::OnTryInventoryNext(const engine::CallbackContext& context) {
    if (!cursorLocked) return;
    InventoryBehaviour* carried = inventory.get();
    if (!carried || !context.performed()) return;
    int target = carried->GetNextIndex();
    // A scroll picks the direction by its sign, zero counting as forward; an input that carries no
    // vector, such as a button, keeps the next index chosen above.
    if (context.isVector()) target = context.vectorValue.y >= 0.0f ? carried->GetNextIndex() : carried->GetLastIndex();
    // Asking for the weapon already in hand, as happens when the inventory has nothing else to
    // offer, would only replay the holster and draw, so it is dropped.
    if (target != carried->GetEquippedIndex() && CanChangeWeapon()) startRoutine("Equip", Equip(target));
}

void Character::OnTrySelectWeapon(const engine::CallbackContext& context) {
    if (!cursorLocked || !context.performed()) return;
    InventoryBehaviour* carried = inventory.get();
    // The number is read from the action's name after its last space. "Weapon 3" has the space at
    // 6, the digits begin at 7 and 3 becomes index 2; "Weapon 10" gives 9. A name with no space,
    // or with no number after it, is ignored, and "Weapon 0" gives -1 and is turned away below.
    const std::size_t space = context.action.rfind(' ');
    if (!carried || space == std::string::npos) return;
    int number = 0;
    const char* digits = context.action.c_str() + space + 1;
    if (std::from_chars(digits, context.action.c_str() + context.action.size(), number).ec != std::errc{}) return;
    const int target = number - 1;
    if (target < 0) return; // an index past the last one is left to the inventory, which ignores it
    if (target != carried->GetEquippedIndex() && CanChangeWeapon()) startRoutine("Equip", Equip(target));
}

void Character::OnLockCursor(const engine::CallbackContext& context) {
    // Unlike the action callbacks, this one does not require a locked cursor; if it did, an
    // unlocked cursor could not be locked again.
    if (context.performed()) cursorLocked = !cursorLocked;
}

void Character::OnMove(const engine::CallbackContext& context) {
    if (!cursorLocked) {
        // Input that arrives while the cursor is free zeroes the axis instead of being skipped, so
        // an earlier push does not linger.
        axisMovement = {};
        return;
    }
    axisMovement = context.readValue<engine::Vector2>();
}

void Character::OnLook(const engine::CallbackContext& context) {
    if (!cursorLocked) {
        axisLook = {};
        return;
    }
    axisLook = context.readValue<engine::Vector2>();
    // A fitted scope scales the look only while aiming: with a multiplier of 0.5, a look of (4, 2)
    // becomes (2, 1). The scaled value is what GetInputLook() returns and what drives the turning
    // parameter.
    if (equippedWeapon && equippedWeaponScope)
        axisLook = axisLook * (aiming ? equippedWeaponScope->GetMultiplierMouseSensitivity() : 1.0f);
}

void Character::OnUpdateTutorial(const engine::CallbackContext& context) {
    if (context.started()) tutorialTextVisible = true;
    else if (context.cancelled()) tutorialTextVisible = false;
}

// --- on-screen buttons ---

void Character::StartFring() { DoFire = true; }
void Character::StopFirirng() { DoFire = false; }

// Each press switches the mode over and shows or hides the listed objects to match. Nothing
// changes during a reload, which is why PlayReloadAnimation() calls this before it raises that
// flag.
void Character::StartAim() {
    if (reloading) return;
    DoAim = !DoAim;
    for (const engine::Ref<engine::SceneObject>& object : Aim)
        if (engine::SceneObject* o = object.get()) o->setActive(DoAim);
}

void Character::StopAim() { DoAim = false; }

} // namespace game
