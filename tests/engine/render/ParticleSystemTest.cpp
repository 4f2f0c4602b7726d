/*
 * Drives particle systems in a real world frame by frame and checks how they emit, age, stop and
 * place particles. Tests get a system from the fixture's helper, change its fields, step time with
 * frames() and then read the particle count or positions. Fields changed after the helper returns
 * still have to count, so the tests rely on the system reading them when it emits or updates.
 */
#include "support/WorldFixture.h"

#include "engine/data/Reflection.h"
#include "engine/render/ParticleSystem.h"

using namespace engine;

namespace {

class RenderParticleTest : public testing_support::WorldFixture {
protected:
    ParticleSystem& particles(bool playOnAwake) {
        // Made inactive so the fields are set before its creation runs.
        SceneObject& o = world->createObject("Sparks");
        o.setActive(false);
        auto& p = o.addComponent<ParticleSystem>();
        p.playOnAwake = playOnAwake;
        p.randomSeed = 7;
        o.setActive(true);
        return p;
    }
};

TEST_F(RenderParticleTest, EmitAddsTheCountAtOnceUpToTheLimitWhetherOrNotPlaying) {
    ParticleSystem& p = particles(false);
    p.maxParticles = 10;
    EXPECT_FALSE(p.isPlaying());
    p.emit(4);
    EXPECT_EQ(p.particleCount(), 4);
    EXPECT_FALSE(p.isPlaying()) << "emitting is not playing";
    p.emit(0);
    p.emit(-3);
    EXPECT_EQ(p.particleCount(), 4);
    // Four of the ten places are taken, so only 6 of these 20 particles appear.
    p.emit(20);
    EXPECT_EQ(p.particleCount(), 10) << "the surplus is dropped";
}

TEST_F(RenderParticleTest, ParticlesLiveTheirLifetimeInScaledTime) {
    ParticleSystem& p = particles(false);
    p.startLifetime = 1.0f;
    p.emit(5);
    Time::setTimeScale(0.5f);
    frames(19, 0.1f); // 0.95 s of game time
    EXPECT_EQ(p.particleCount(), 5);
    // Two more frames bring game time to 1.05 s, just past the 1 s lifetime. Had the particles
    // aged in unscaled time, they would have been gone after about ten frames.
    frames(2, 0.1f);
    EXPECT_EQ(p.particleCount(), 0);
}

TEST_F(RenderParticleTest, PlayingEmitsAtTheRateAndStopLeavesParticlesOut) {
    ParticleSystem& p = particles(true);
    p.rateOverTime = 10.0f;
    // Far longer than the test runs, so no particle dies and the count equals the number emitted.
    p.startLifetime = 100.0f;
    EXPECT_TRUE(p.isPlaying());
    frames(40, 0.025f); // one second
    EXPECT_EQ(p.particleCount(), 10);
    p.stop();
    EXPECT_FALSE(p.isPlaying());
    frames(40, 0.025f);
    EXPECT_EQ(p.particleCount(), 10);
    p.play();
    p.play(); // playing again while playing restarts nothing
    // Half a second at 10 per second adds 5 to the 10 still out.
    frames(20, 0.025f);
    EXPECT_EQ(p.particleCount(), 15);
}

TEST_F(RenderParticleTest, ASystemThatDoesNotLoopStopsAfterItsDurationAndItsLastParticle) {
    ParticleSystem& p = particles(true);
    p.looping = false;
    p.duration = 0.5f;
    p.rateOverTime = 20.0f;
    p.startLifetime = 0.3f;
    frames(10, 0.1f); // 1 s: emission ended at 0.5 s, the last particle died by 0.8 s
    EXPECT_EQ(p.particleCount(), 0);
    EXPECT_FALSE(p.isPlaying());
}

TEST_F(RenderParticleTest, ParticlesLeaveAlongTheEmittersForwardAxisAndStayInWorldSpace) {
    ParticleSystem& p = particles(false);
    p.shapeAngle = 0.0f;
    p.startSpeed = 2.0f;
    p.transform().setPosition({1, 0, 0});
    p.transform().setEulerAngles({0, 90, 0}); // forward is +x
    p.emit(1);
    frames(2, 0.25f);
    // Moved only after the flight: the particle left x = 1 and covered 2 units/s for 0.5 s, which
    // gives x = 2. A particle tied to its emitter would now be near 50.
    p.transform().setPosition({50, 50, 50});
    ASSERT_EQ(p.particleCount(), 1);
    const Vector3 at = p.particles()[0].position;
    EXPECT_NEAR(at.x, 2.0f, 1e-3);
    EXPECT_NEAR(at.y, 0.0f, 1e-3);
    EXPECT_NEAR(at.z, 0.0f, 1e-3);
}

} // namespace
