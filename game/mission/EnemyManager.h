#pragma once

#include "engine/data/Describe.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/time/Routine.h"
#include "engine/ui/Image.h"

#include <memory>
#include <vector>

namespace engine {
class AudioSource;
}

namespace game {

// The armed enemy vehicle: drives between its waypoints, turns its gun toward the van every frame
// and fires in bursts of 5 seconds with 3 seconds between them. It also keeps the player's health
// for the encounter, drained 2 per second of firing. The level fails 1 second after the player's
// bar empties and completes 5 seconds after the enemy's does (the wreck shakes and rolls away).
class EnemyManager : public engine::Behaviour {
public:
    // The first enemy created in the scene (later ones leave it alone).
    static inline engine::Ref<EnemyManager> Instance;

    static constexpr float playerDrainPerSecond = 2.0f;
    static constexpr float burstSeconds = 5.0f;
    static constexpr float restSeconds = 3.0f;
    static constexpr float driveSeconds = 2.0f;
    static constexpr float waypointCycleSeconds = 3.0f;
    static constexpr float gunTurnSeconds = 1.0f;
    static constexpr float failDelay = 1.0f;
    static constexpr float completeDelay = 5.0f;
    static constexpr float shakeSeconds = 1.0f;
    static constexpr float wreckRollSeconds = 6.0f;

    engine::Ref<engine::Image> playerFillbar;
    float playerTotallhealth = 0.0f;
    float playerCurrenthealth = 0.0f;
    engine::Ref<engine::SceneObject> blastEffect;
    engine::Ref<engine::SceneObject> PlayerblastEffect;
    float maxhealth = 0.0f;
    float currentHealth = 0.0f;
    engine::Ref<engine::SceneObject> ShootingControlls;
    engine::Ref<engine::Image> fillBar;
    std::shared_ptr<engine::Material> body; // authored with the enemy; nothing reads it
    engine::Ref<engine::SceneObject> Van;
    engine::Ref<engine::SceneObject> Gun; // carries the audio source of the firing sound
    engine::Ref<engine::ParticleSystem> Flash;
    engine::Ref<engine::ParticleSystem> Flash2;
    std::vector<engine::Ref<engine::Transform>> Waypoints; // must not be empty
    int RandomIndex = 0;
    engine::Ref<engine::Transform> EndPoint;
    bool isMachineShooting = false;

    static void describe(engine::TypeBuilder<EnemyManager>& t);

    // On creation.
    void awake() override;
    // Once before the first frame: the shooting controls on, the joystick off, both cycles started.
    void start() override;
    // Every frame: the gun follows the van, the player's health drains while the gun fires.
    void update() override;

    // A hit of the player's weapon (5 per shot).
    void TakeDamage(float value);
    void CheckPlayerHealth();
    void CarDestroy();
    // Reached through the scheduled calls "LevelFailed" and "LevelComplete" only.
    void LevelFailed();
    void LevelComplete();
    // The firing cycle and the driving cycle.
    engine::Routine MachineGunShooting();
    engine::Routine WayPoint();

    bool isDestroyed() const { return destroyed_; }
    bool isPlayerDown() const { return playerDown_; }

private:
    engine::AudioSource& gunAudio() const;
    void ceaseFire();
    // Ends the level through the game manager; the second end of an encounter finds it ended.
    bool claimLevelEnd();

    bool destroyed_ = false;
    bool playerDown_ = false;
    bool levelEnded_ = false;
};

} // namespace game
