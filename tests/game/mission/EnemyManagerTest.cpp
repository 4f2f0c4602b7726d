#include "game/mission/ScriptingFixture.h"

#include "engine/audio/AudioSource.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Image.h"
#include "game/mission/EnemyManager.h"
#include "game/mission/GameManager.h"
#include "packages/tween/Tween.h"

using engine::Vector3;
using game::EnemyManager;
using game::GameManager;
using game::LevelCompleteStatus;

namespace {

class EnemyManagerTest : public testing_support::ScriptingFixture {
protected:
    void SetUp() override {
        ScriptingFixture::SetUp();
        openTestScene("Enemy");
        enemy = &component<EnemyManager>("/Enemy");
        // The result scene stays away: the tests look at the enemy after the level end.
        GameManager::Instance->screenTraversalTime = 1000;
    }
    float playerBar() { return component<engine::Image>("/Canvas/PlayerBar").fillAmount(); }
    float enemyBar() { return component<engine::Image>("/Canvas/EnemyBar").fillAmount(); }
    bool firing() {
        const bool flashes = component<engine::ParticleSystem>("/Enemy/Gun/Flash").isEmitting() &&
                             component<engine::ParticleSystem>("/Enemy/Gun/Flash2").isEmitting();
        const bool sound = component<engine::AudioSource>("/Enemy/Gun").enabled();
        EXPECT_EQ(flashes, enemy->isMachineShooting);
        EXPECT_EQ(sound, enemy->isMachineShooting);
        return enemy->isMachineShooting;
    }
    void hit(int times) {
        for (int i = 0; i < times; ++i) enemy->TakeDamage(5);
    }

    EnemyManager* enemy = nullptr;
};

TEST_F(EnemyManagerTest, StartsFiringWithTheShootingControlsOnAndTheJoystickOff) {
    EXPECT_TRUE(active("/Canvas/ShootingControls"));
    EXPECT_FALSE(active("/Canvas/Joystick"));
    EXPECT_TRUE(firing());
}

TEST_F(EnemyManagerTest, TheFirstEnemyCreatedKeepsTheInstance) {
    EXPECT_EQ(EnemyManager::Instance.get(), enemy);
    at("/SecondEnemy").setActive(true);
    frames(1);
    EXPECT_EQ(EnemyManager::Instance.get(), enemy);
}

// Bursts of 5 seconds, 3 seconds apart, from the first frame; the player's health drains only
// while the gun fires (the health of 6 would last 3 seconds, so the drain is measured with more).
TEST_F(EnemyManagerTest, FiresFiveSecondsOutOfEveryEightAndDrainsTwoPerSecondOfFiring) {
    enemy->playerTotallhealth = enemy->playerCurrenthealth = 100;
    struct Moment {
        double at;
        bool firing;
        float health; // about
    };
    const Moment moments[] = {{1.0, true, 98}, {4.9, true, 90.2f}, {5.1, false, 90}, {7.9, false, 90},
                              {8.1, true, 89.8f}, {12.9, true, 80.2f}, {13.1, false, 80}, {16.1, true, 79.8f}};
    double now = 0;
    for (const Moment& m : moments) {
        run(m.at - now);
        now = m.at;
        SCOPED_TRACE(testing::Message() << "at " << m.at << " s");
        EXPECT_EQ(firing(), m.firing);
        EXPECT_NEAR(enemy->playerCurrenthealth, m.health, 0.1f);
        EXPECT_NEAR(playerBar(), enemy->playerCurrenthealth / 100.0f, 1e-5f);
    }
}

TEST_F(EnemyManagerTest, APlayerHealthOfSixEmptiesThreeSecondsIntoTheBurstAndFailsTheLevelOnceASecondLater) {
    run(2.9);
    EXPECT_GT(playerBar(), 0.0f);
    EXPECT_FALSE(active("/PlayerBlast"));
    run(0.15);
    EXPECT_EQ(playerBar(), 0.0f);
    EXPECT_TRUE(active("/PlayerBlast"));
    EXPECT_TRUE(enemy->isPlayerDown());
    EXPECT_FALSE(active("/Canvas/Failed"));
    run(0.9);
    EXPECT_FALSE(active("/Canvas/Failed"));
    run(0.1);
    EXPECT_TRUE(active("/Canvas/Failed"));
    EXPECT_EQ(GameManager::levelCompleteStatus, LevelCompleteStatus::Fail);
    // The enemy keeps firing at an empty bar; the failure is never asked for again.
    EXPECT_FALSE(enemy->isInvoking("LevelFailed"));
    run(1.0);
    EXPECT_FALSE(enemy->isInvoking("LevelFailed"));
    EXPECT_LT(enemy->playerCurrenthealth, 0.0f);
}

TEST_F(EnemyManagerTest, TwentyHitsOfFiveDestroyTheEnemyAndCompleteTheLevelOnceFiveSecondsLater) {
    enemy->playerTotallhealth = enemy->playerCurrenthealth = 1000;
    run(2.5); // parked at a waypoint, firing
    hit(5);
    EXPECT_FLOAT_EQ(enemyBar(), 0.75f);
    hit(14);
    EXPECT_FALSE(enemy->isDestroyed());
    EXPECT_FALSE(active("/Blast"));
    hit(1);
    EXPECT_TRUE(enemy->isDestroyed());
    EXPECT_EQ(enemyBar(), 0.0f);
    EXPECT_TRUE(active("/Blast"));
    EXPECT_FALSE(firing());
    // More shots at the wreck count down but start nothing: no second shake, no second end.
    hit(3);
    EXPECT_FLOAT_EQ(enemy->currentHealth, -15.0f);
    EXPECT_EQ(packages::Tween::killTweensOf(enemy->transform()), 1) << "one shake, nothing else";
    const float bar = playerBar();
    run(4.9);
    EXPECT_FALSE(active("/Canvas/Complete"));
    EXPECT_EQ(playerBar(), bar) << "the destroyed enemy no longer drains the player";
    run(0.2);
    EXPECT_TRUE(active("/Canvas/Complete"));
    EXPECT_EQ(GameManager::levelCompleteStatus, LevelCompleteStatus::Successful);
    EXPECT_EQ(engine::Prefs::getInt("TotalCoins", 0), 1000);
    EXPECT_FALSE(enemy->isInvoking());
}

TEST_F(EnemyManagerTest, TheWreckShakesForASecondThenRollsToTheEndPointInSix) {
    enemy->playerTotallhealth = enemy->playerCurrenthealth = 1000; // the player outlives the test
    run(2.5);                                                     // parked at a waypoint
    const Vector3 wreckAt = enemy->transform().position();
    enemy->TakeDamage(100);
    run(0.5);
    EXPECT_GT((enemy->transform().position() - wreckAt).magnitude(), 1e-3f) << "shaking";
    run(0.5);
    EXPECT_NEAR((enemy->transform().position() - wreckAt).magnitude(), 0.0f, 1e-3f) << "the shake ends where it began";
    run(4.05);
    // The level completes 5 seconds after the destruction and pauses the game; the roll goes on.
    ASSERT_EQ(engine::Time::timeScale(), 0.01f);
    engine::Time::setTimeScale(1.0f);
    run(3.1);
    EXPECT_NEAR((enemy->transform().position() - Vector3(40, 0, 0)).magnitude(), 0.0f, 1e-3f);
}

TEST_F(EnemyManagerTest, DestroyedMidBurstStopsFiringAtOnce) {
    enemy->playerTotallhealth = enemy->playerCurrenthealth = 100;
    run(2.0);
    ASSERT_TRUE(firing());
    enemy->TakeDamage(100);
    EXPECT_FALSE(firing());
    const float health = enemy->playerCurrenthealth;
    run(10.0);
    EXPECT_EQ(enemy->playerCurrenthealth, health);
}

// The player goes down after the enemy was destroyed: the failure, due first, ends the level and
// the completion that comes due later finds it ended.
TEST_F(EnemyManagerTest, BothEndsInOneEncounterEndTheLevelOnce) {
    run(2.0);
    enemy->TakeDamage(100);                 // completion due at 7 s
    enemy->isMachineShooting = true;        // a last burst keeps draining
    enemy->playerCurrenthealth = 0.01f;
    run(0.1);                               // the bar is empty: failure due at 3.1 s
    enemy->isMachineShooting = false;
    run(1.0);
    EXPECT_EQ(GameManager::levelCompleteStatus, LevelCompleteStatus::Fail);
    engine::Time::setTimeScale(1.0f);       // as if the result scene were slow to come
    run(4.0);
    EXPECT_EQ(GameManager::levelCompleteStatus, LevelCompleteStatus::Fail);
    EXPECT_EQ(engine::Prefs::getInt("TotalCoins", 0), 0);
}

TEST_F(EnemyManagerTest, DrivesToARandomWaypointInTwoSecondsAndRestsAboutOne) {
    enemy->playerTotallhealth = enemy->playerCurrenthealth = 1000;
    const Vector3 waypoints[] = {{10, 0, 20}, {-10, 0, 20}};
    for (int cycle = 0; cycle < 6; ++cycle) {
        run(cycle == 0 ? 2.05 : 3.0);
        ASSERT_GE(enemy->RandomIndex, 0);
        ASSERT_LT(enemy->RandomIndex, 2);
        EXPECT_NEAR((enemy->transform().position() - waypoints[enemy->RandomIndex]).magnitude(), 0.0f, 1e-3f)
            << "cycle " << cycle;
    }
}

// The gun's turn toward the van restarts every frame: it keeps facing the van as the van moves,
// the wreck's gun included, and the live turns do not pile up.
TEST_F(EnemyManagerTest, TheGunKeepsTurningTowardTheVanWithoutPilingUpTurns) {
    enemy->playerTotallhealth = enemy->playerCurrenthealth = 1000;
    engine::Transform& van = at("/Van").transform();
    engine::Transform& gun = at("/Enemy/Gun").transform();
    for (int frame = 0; frame < 240; ++frame) {
        van.setPosition({0.05f * static_cast<float>(frame), 0, 0});
        frames(1);
        EXPECT_LE(packages::Tween::activeCount(), 2) << "frame " << frame; // the gun's turn and the drive
    }
    run(1.5);
    EXPECT_GT(Vector3::dot(gun.forward(), (van.position() - gun.position()).normalized()), 0.999f);
    // The wreck's gun goes on following the van.
    enemy->TakeDamage(100);
    run(5.05);
    engine::Time::setTimeScale(1.0f); // past the level end's pause
    run(3.0);
    van.setPosition({-20, 0, 5});
    run(3.0); // each frame's new turn covers a thirtieth of what is left: it closes in, never snaps
    EXPECT_GT(Vector3::dot(gun.forward(), (van.position() - gun.position()).normalized()), 0.999f);
}

TEST_F(EnemyManagerTest, PausingStretchesABurstAHundredTimes) {
    enemy->playerTotallhealth = enemy->playerCurrenthealth = 1000;
    engine::Time::setTimeScale(0.01f);
    run(490.0, 0.25f);
    EXPECT_TRUE(firing());
    run(20.0, 0.25f);
    EXPECT_FALSE(firing());
}

} // namespace
