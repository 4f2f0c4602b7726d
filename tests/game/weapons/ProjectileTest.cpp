/*
 * Plays out what rounds, grenades, gas tanks, barrels and targets do to each other in small scenes
 * built for each test. Most cases let physics and scripts run for a counted number of frames and
 * then look at which objects are left, how fast bodies move and which flags are set; one calls the
 * collision callback directly to gather many samples. Timing matters throughout: the frame counts
 * are chosen to fall before or after a particular fuse or delay.
 */
#include "support/GameFixture.h"

#include <map>
#include <string>
#include <vector>

#include "engine/data/ObjectTemplate.h"
#include "engine/data/SceneLoader.h"
#include "engine/math/Random.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/physics/Collision.h"
#include "engine/time/Time.h"
#include <tuple>
#include "game/shooter/Bootstraper.h"
#include "game/weapons/ExplosiveBarrelScript.h"
#include "game/weapons/GasTankScript.h"
#include "game/weapons/GrenadeScript.h"
#include "game/weapons/Projectile.h"
#include "game/weapons/TargetScript.h"

namespace {

class ProjectileTest : public testing_support::GameFixture {
protected:
    void SetUp() override {
        root = RIDGELINE_SOURCE_DIR "/assets";
        GameFixture::SetUp();
        game::Bootstraper::Initialize();
    }
    std::shared_ptr<const engine::ObjectTemplate> templateAt(const char* path) {
        auto t = assets->load<engine::ObjectTemplate>(path);
        // A template that does not load is reported with its path, but the check does not stop the
        // test and the null pointer is still returned.
        EXPECT_TRUE(t) << path;
        return t;
    }
    static engine::SceneObject& ground(engine::Scene& scene) {
        engine::SceneObject& g = scene.createRoot("Ground");
        // The box is one unit high and centred at -0.5, so its upper face lies at height 0 and the
        // other heights can be read as distance above ground.
        g.transform().setPosition({0, -0.5f, 0});
        g.addComponent<engine::BoxCollider>().setSize({200, 1, 200});
        return g;
    }
    // A round flying at `speed` along +z from z = 0, one unit up.
    static game::Projectile& round(engine::Scene& scene, const std::string& name, float z, float speed) {
        engine::SceneObject& o = scene.createRoot(name);
        o.transform().setPosition({0, 1, z});
        o.addComponent<engine::SphereCollider>().setRadius(0.05f);
        auto& body = o.addComponent<engine::Rigidbody>();
        // Without gravity the round stays at height 1 and keeps to its straight line.
        body.setUseGravity(false);
        body.setVelocity({0, 0, speed});
        auto& p = o.addComponent<game::Projectile>();
        // Longer than the range test runs, so a round that disappears there has struck something
        // and not merely expired.
        p.destroyAfter = 10;
        p.destroyOnImpact = true;
        return p;
    }
    int count(const std::string& name) {
        int n = 0;
        // Counts exact names among the scene's root objects only; anything parented to another
        // object is not seen.
        for (const auto& o : world->activeScene()->roots()) n += o->name() == name;
        return n;
    }
};

TEST_F(ProjectileTest, ARoundPassesAnotherRoundAndAMetalStrikeLeavesOneOfTheMetalEffects) {
    const auto impact = templateAt("templates/props/ImpactMetal.yaml");
    loadBuiltScene("Range", [&](engine::Scene& scene) {
        ground(scene);
        round(scene, "Slow", 2, 1).metalImpactTemplates = {impact};
        // Both rounds fly on the same line. The fast one catches up when 20t = 2 + t, after about
        // 0.1 s near z = 2.1, well before the plate's face at 5.9; the slow one has moved only one
        // unit after a second and never gets there.
        round(scene, "Fast", 0, 20).metalImpactTemplates = {impact};
        engine::SceneObject& plate = scene.createRoot("Plate");
        // The tag is what makes the struck object count as metal for the round.
        plate.setTag("Metal");
        plate.transform().setPosition({0, 1, 6});
        plate.addComponent<engine::BoxCollider>().setSize({2, 2, 0.2f});
    });
    frames(60);
    EXPECT_EQ(world->find("Fast"), nullptr) << "struck the plate";
    EXPECT_NE(world->find("Slow"), nullptr) << "the fast round passed it without a reaction";
    // Exactly one effect: a second would mean that the rounds had reacted to each other as well.
    EXPECT_EQ(count("Impact Metal"), 1);
}

TEST_F(ProjectileTest, EachMetalEffectComesUpWithTheSameChance) {
    engine::Random::seed(3);
    loadBuiltScene("Range", [](engine::Scene&) {});
    std::vector<std::shared_ptr<const engine::ObjectTemplate>> effects = {
        templateAt("templates/props/ImpactMetal.yaml"), templateAt("templates/props/ImpactDirt.yaml"),
        templateAt("templates/props/ImpactConcrete.yaml")};
    std::map<std::string, int> made;
    for (int i = 0; i < 300; ++i) {
        engine::SceneObject& target = world->createObject("Plate");
        target.setTag("Metal");
        engine::SceneObject& shot = world->createObject("Shot");
        auto& p = shot.addComponent<game::Projectile>();
        p.destroyOnImpact = true;
        p.metalImpactTemplates = effects;
        // A collision made by hand, with a single contact facing the shot, replaces the physics
        // step, so each pass yields exactly one impact.
        engine::Collision hit;
        hit.gameObject = &target;
        hit.contactCount = 1;
        hit.contactPoints[0].normal = {0, 0, -1};
        p.onCollisionEnter(hit);
        frames(1);
    }
    for (const char* name : {"Impact Metal", "Impact Dirt", "Impact Concrete"}) {
        // 300 shots over three effects give 100 each on average, and the bounds allow 30 either
        // way. Counting happens after the last shot, so it relies on the earliest effects still
        // being in the scene.
        EXPECT_GT(count(name), 70) << name;
        EXPECT_LT(count(name), 130) << name;
    }
}

TEST_F(ProjectileTest, AGrenadeSparesThePlayerPushesOtherBodiesAndShortensAGasTanksFuse) {
    const auto grenade = templateAt("templates/props/Grenade.yaml");
    const auto tank = templateAt("templates/props/GasTank.yaml");
    loadBuiltScene("Range", [&](engine::Scene& scene) {
        ground(scene);
        // Player and crate stand three units away on opposite sides with the same mass and
        // collider, so the tag is what sets them apart. The far crate at 30 lies outside the
        // radius of 25.
        for (const auto& [name, x, tag] : {std::tuple{"Player", 3.0f, "Player"}, std::tuple{"Crate", -3.0f, "Untagged"},
                                           std::tuple{"Far Crate", 30.0f, "Untagged"}}) {
            engine::SceneObject& o = scene.createRoot(name);
            o.setTag(tag);
            o.transform().setPosition({x, 0.5f, 0});
            o.addComponent<engine::BoxCollider>();
            o.addComponent<engine::Rigidbody>().setMass(10);
        }
        engine::SceneObject* t = engine::instantiate(*tank);
        t->transform().setPosition({0, 0.72f, 6});
        t->getComponent<game::GasTankScript>()->explosionTimer = 30; // its own fuse, were it shot
        engine::SceneObject* g = engine::instantiate(*grenade);
        g->transform().setPosition({0, 0.1f, 0});
        g->transform().setRotation(engine::Quaternion::euler(-90, 0, 0)); // thrown straight up
        g->getComponent<game::GrenadeScript>()->grenadeTimer = 1;
    });
    // The timer is 1 s and a frame about 1/60 s, so after 55 frames, roughly 0.92 s, the grenade
    // must still be there.
    frames(55);
    ASSERT_NE(world->find("Grenade"), nullptr);
    // Stepping singly stops at the very frame in which the grenade goes, so the tank is examined
    // before its shortened fuse of 0.05 s, about three frames, has run out.
    for (int i = 0; i < 10 && world->find("Grenade"); ++i) frames(1);
    ASSERT_EQ(world->find("Grenade"), nullptr) << "gone off after its timer";
    ASSERT_NE(world->find("Gas Tank"), nullptr);
    auto* gas = world->find("Gas Tank")->getComponent<game::GasTankScript>();
    EXPECT_TRUE(gas->isHit);
    EXPECT_FLOAT_EQ(gas->explosionTimer, 0.05f);
    // Two frames are enough for the push to act, yet shorter than the tank's fuse, so the speeds
    // below come from the grenade alone.
    frames(2); // the push acts in the next physics step (the tank's own burst comes later)
    const auto speed = [&](const char* name) { return world->find(name)->getComponent<engine::Rigidbody>()->velocity().magnitude(); };
    EXPECT_LT(speed("Player"), 0.01f) << "the player's body is spared";
    EXPECT_GT(speed("Crate"), 0.5f) << "any other body within 25 units is pushed";
    EXPECT_LT(speed("Far Crate"), 0.01f) << "beyond the radius";
    // Eight frames after the grenade, about 0.13 s, the tank's 0.05 s are well past.
    frames(6);
    EXPECT_EQ(world->find("Gas Tank"), nullptr) << "burst 0.05 s after, not after its own 30 s";
}

TEST_F(ProjectileTest, TwoBarrelsInEachOthersRadiusBurstOneAfterTheOtherEachAfterItsOwnDelay) {
    const auto barrel = templateAt("templates/props/ExplosiveBarrel.yaml");
    loadBuiltScene("Range", [&](engine::Scene& scene) {
        ground(scene);
        for (const auto& [name, x] : {std::pair{"First", 0.0f}, std::pair{"Second", 3.0f}}) {
            engine::SceneObject* b = engine::instantiate(*barrel);
            b->setName(name);
            b->transform().setPosition({x, 0.62f, 0});
        }
    });
    frames(5);
    // Only the first barrel is set off by the test; the second has to be triggered by the first
    // one's burst, three units away.
    world->find("First")->getComponent<game::ExplosiveBarrelScript>()->explode = true;
    const float setOff = engine::Time::time();
    float firstGone = -1, secondGone = -1;
    // At 1/200 s a frame, 200 frames make one second, twice the longest possible wait of 0.25 +
    // 0.25 s. The value -1 marks a barrel that is still standing.
    for (int i = 0; i < 200 && secondGone < 0; ++i) {
        frames(1, 1.0f / 200.0f);
        if (firstGone < 0 && !world->find("First")) firstGone = engine::Time::time();
        if (secondGone < 0 && !world->find("Second")) secondGone = engine::Time::time();
    }
    ASSERT_GT(firstGone, 0.0f);
    ASSERT_GT(secondGone, 0.0f);
    // The delay lies between 0.05 and 0.25 s. Times are known only to a frame of 0.005 s, so 0.011
    // allows for two frames and a little rounding.
    EXPECT_GE(firstGone - setOff, 0.05f - 0.011f);
    EXPECT_LE(firstGone - setOff, 0.25f + 0.011f);
    EXPECT_GE(secondGone - firstGone, 0.05f - 0.011f) << "the second waits its own delay";
    EXPECT_LE(secondGone - firstGone, 0.25f + 0.011f);
    EXPECT_EQ(count("Destroyed Barrel"), 2);
}

TEST_F(ProjectileTest, AHitTargetFallsOnceAndRisesAgainToBeHitAnotherTime) {
    const auto target = templateAt("templates/props/PopUpTarget.yaml");
    loadBuiltScene("Range", [&](engine::Scene&) { engine::instantiate(*target); });
    auto* t = world->find("Pop-up Target")->getComponent<game::TargetScript>();
    // Setting the flag takes the place of a real hit; the script picks it up on its next update
    // and starts its routine.
    t->isHit = true;
    frames(1);
    EXPECT_TRUE(t->routineStarted);
    // About one second, less than the shortest time down of 2 s, so the target cannot have risen
    // yet.
    frames(60);
    EXPECT_TRUE(t->isHit) << "down for 2 to 4 seconds";
    // Brings the total to about five seconds, past the longest time down of 4 s. Both flags must
    // then be clear, which is what allows another hit to start the routine again.
    frames(60 * 4);
    EXPECT_FALSE(t->isHit);
    EXPECT_FALSE(t->routineStarted);
}

} // namespace
