/*
 * Runs a fight between the player and an armed vehicle. Two endless routines fire the gun in
 * bursts and drive between random waypoints, while update aims the gun and checks the player's
 * health. isMachineShooting ties the drain to the firing. Either defeat schedules a level end by
 * name; playerDown_ and destroyed_ keep later checks and hits from scheduling it again, and
 * claimLevelEnd lets just the first end reach GameManager.
 */
#include "game/mission/EnemyManager.h"

#include "engine/data/Reflection.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/MissingReference.h"
#include "engine/math/Random.h"
#include "engine/time/Time.h"
#include "game/mission/GameManager.h"
#include "game/mission/UIToggleHandler.h"
#include "packages/tween/Tween.h"

#include <stdexcept>

namespace game {

void EnemyManager::describe(engine::TypeBuilder<EnemyManager>& t) {
    t.field("playerFillbar", &EnemyManager::playerFillbar)
        .field("playerTotallhealth", &EnemyManager::playerTotallhealth)
        .field("playerCurrenthealth", &EnemyManager::playerCurrenthealth)
        .field("blastEffect", &EnemyManager::blastEffect)
        .field("PlayerblastEffect", &EnemyManager::PlayerblastEffect)
        .field("maxhealth", &EnemyManager::maxhealth)
        .field("currentHealth", &EnemyManager::currentHealth)
        .field("ShootingControlls", &EnemyManager::ShootingControlls)
        .field("fillBar", &EnemyManager::fillBar)
        .field("body", &EnemyManager::body)
        .field("Van", &EnemyManager::Van)
        .field("Gun", &EnemyManager::Gun)
        .field("Flash", &EnemyManager::Flash)
        .field("Flash2", &EnemyManager::Flash2)
        .field("Waypoints", &EnemyManager::Waypoints)
        .field("RandomIndex", &EnemyManager::RandomIndex)
        .field("EndPoint", &EnemyManager::EndPoint)
        .field("isMachineShooting", &EnemyManager::isMachineShooting)
        .readOnly("isDestroyed", &EnemyManager::isDestroyed)
        .readOnly("isPlayerDown", &EnemyManager::isPlayerDown)
        .method("TakeDamage", &EnemyManager::TakeDamage)
        .method("CheckPlayerHealth", &EnemyManager::CheckPlayerHealth)
        .method("CarDestroy", &EnemyManager::CarDestroy)
        .method("LevelFailed", &EnemyManager::LevelFailed)
        .method("LevelComplete", &EnemyManager::LevelComplete)
        .method("MachineGunShooting", &EnemyManager::MachineGunShooting)
        .method("WayPoint", &EnemyManager::WayPoint);
}

void EnemyManager::awake() {
    if (!Instance) Instance = this;
}

void EnemyManager::start() {
    ShootingControlls->setActive(true);
    // The player fights from where they stand.
    UIToggleHandler::Instance->disableJoyStick();
    startRoutine(MachineGunShooting());
    startRoutine(WayPoint());
}

void EnemyManager::update() {
    // A new one-second turn every frame keeps the gun on the van; the tween package replaces the
    // previous frame's turn rather than piling them up.
    packages::Tween::lookAt(Gun->transform(), Van->transform().position(), gunTurnSeconds);
    CheckPlayerHealth();
}

engine::AudioSource& EnemyManager::gunAudio() const {
    engine::AudioSource* source = Gun->getComponent<engine::AudioSource>();
    if (!source) throw std::runtime_error("EnemyManager: the gun '" + Gun->name() + "' has no AudioSource for its firing sound");
    return *source;
}

engine::Routine EnemyManager::MachineGunShooting() {
    while (true) {
        Flash->play();
        Flash2->play();
        gunAudio().setEnabled(true);
        // Must be set before the check below, which drains health only while it is set.
        isMachineShooting = true;
        CheckPlayerHealth();
        co_await engine::seconds(burstSeconds);
        ceaseFire();
        co_await engine::seconds(restSeconds);
    }
}

engine::Routine EnemyManager::WayPoint() {
    // Checked before the loop, because an index drawn for an empty list would have nothing to
    // point at.
    if (Waypoints.empty()) throw std::runtime_error("EnemyManager: Waypoints is empty; the enemy needs at least one to drive to");
    while (true) {
        RandomIndex = engine::Random::range(0, static_cast<int>(Waypoints.size()));
        // The drive takes 2 seconds of the 3-second cycle, so the vehicle rests for about 1 second
        // before the next draw. The draw ignores the previous index, so the same waypoint can come
        // up twice in a row.
        packages::Tween::move(transform(), Waypoints[static_cast<std::size_t>(RandomIndex)]->position(), driveSeconds);
        co_await engine::seconds(waypointCycleSeconds);
    }
}

void EnemyManager::ceaseFire() {
    Flash->stop();
    Flash2->stop();
    gunAudio().setEnabled(false);
    isMachineShooting = false;
}

void EnemyManager::CheckPlayerHealth() {
    if (isMachineShooting) {
        // Scaled by the frame time, so the rate does not depend on the frame rate. A full 5-second
        // burst costs about 10 health: with a total of 100, a full bar drops to 0.9.
        playerCurrenthealth -= playerDrainPerSecond * engine::Time::deltaTime();
        playerFillbar->setFillAmount(playerCurrenthealth / playerTotallhealth);
    }
    // Defeat is read from the bar, not from the number, and outside the firing branch, so an empty
    // bar also counts between bursts.
    if (playerFillbar->fillAmount() <= 0.0f && !playerDown_) {
        playerDown_ = true;
        PlayerblastEffect->setActive(true);
        invoke("LevelFailed", failDelay);
    }
}

void EnemyManager::TakeDamage(float value) {
    currentHealth -= value;
    // With a full health of 20, hits of 5 set the bar to 0.75, 0.5, 0.25 and 0, and the fourth
    // calls CarDestroy.
    fillBar->setFillAmount(currentHealth / maxhealth);
    // Hits on the wreck still count down, but start nothing.
    if (currentHealth <= 0.0f && !destroyed_) CarDestroy();
}

void EnemyManager::CarDestroy() {
    // Set first, so that further hits on the wreck do not come back here.
    destroyed_ = true;
    blastEffect->setActive(true);
    // The firing routine may be stopped in the middle of a burst and would then not reach its own
    // ceaseFire. Without this call the flag would stay set and update would go on draining the
    // player.
    ceaseFire();
    stopAllRoutines();
    const engine::Ref<EnemyManager> self(this);
    // The callback runs after the shake, when the enemy may be gone, so it holds a reference and
    // checks it rather than using `this`.
    packages::Tween::shakePosition(transform(), shakeSeconds, 1.0f, 10, 90.0f, false, true).onComplete([self] {
        if (EnemyManager* enemy = self.get())
            packages::Tween::move(enemy->transform(), enemy->EndPoint->position(), wreckRollSeconds);
    });
    // Counted from the destruction, not from the end of the roll: the 1-second shake and 6-second
    // roll would take 7 seconds, so the level completes during the roll.
    invoke("LevelComplete", completeDelay);
}

// The first caller gets true and later ones false. If both sides fall close together, the
// scheduled call that runs first decides the result.
bool EnemyManager::claimLevelEnd() {
    if (levelEnded_) return false;
    levelEnded_ = true;
    return true;
}

void EnemyManager::LevelFailed() {
    if (claimLevelEnd()) GameManager::Instance->levelFailed();
}

void EnemyManager::LevelComplete() {
    if (claimLevelEnd()) GameManager::Instance->LevelCompleted();
}

} // namespace game
