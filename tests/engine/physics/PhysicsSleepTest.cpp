// Bodies at rest fall asleep and wake for every cause there is, and what a sleeping pair reports.
#include "PhysicsTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

using namespace physics_test;

namespace {

constexpr float kStep = 0.02f;

// A dynamic box resting on a static slab, stepped until it sleeps; a trigger volume around it.
struct RestingBox {
    // Members are initialised in the order they are declared, and the initialisers of ground and
    // zone create bodies in world, so world has to stay first.
    PhysicsWorld world;
    BodyId ground = addBox(world, {0, -0.5f, 0}, {10, 0.5f, 10});
    BodyId box;
    // Spans y from -1.5 to 2.5 and x and z from -2 to 2, so the resting box lies wholly inside it.
    BodyId zone = addBox(world, {0, 0.5f, 0}, {2, 2, 2}, BodyType::Static, true);

    // The box's underside is at 0.5 - 0.5 = 0, level with the top of the slab, so it starts in
    // contact instead of dropping. It is built by hand because addBox turns gravity off.
    RestingBox() {
        BodyDesc d;
        d.shape = Shape::box({0.5f, 0.5f, 0.5f});
        d.type = BodyType::Dynamic;
        d.pose.position = {0, 0.5f, 0};
        box = world.createBody(d);
    }
    // Gives the number of the step after which the box slept, counted from 1, or -1 when the limit
    // runs out. Callers assert that it is above 0 before they rely on a sleeping box.
    int stepsUntilAsleep(int limit = 500) {
        for (int i = 1; i <= limit; ++i) {
            world.step(kStep);
            if (world.isSleeping(box)) return i;
        }
        return -1;
    }
};

TEST(PhysicsSleep, ABodyAtRestFallsAsleepAndSleepingPairsGoOnTouching) {
    RestingBox s;
    EXPECT_FALSE(s.world.isSleeping(s.box));
    // A static body counts as sleeping from the start, before any step.
    EXPECT_TRUE(s.world.isSleeping(s.ground));
    ASSERT_GT(s.stepsUntilAsleep(), 0);
    // Asleep, the box still touches the ground (no exit) and is still inside the trigger (stay).
    for (int i = 0; i < 10; ++i) {
        s.world.step(kStep);
        EXPECT_EQ(countEvents(s.world.events(), ContactEventType::CollisionExit, s.box, s.ground), 0);
        EXPECT_EQ(countEvents(s.world.events(), ContactEventType::TriggerExit, s.box, s.zone), 0);
        EXPECT_EQ(countEvents(s.world.events(), ContactEventType::TriggerStay, s.box, s.zone), 1);
    }
    EXPECT_FALSE(s.world.movedInLastStep(s.box));
}

struct WakeCase {
    // Becomes the last part of the test's name, so it must be unique within the suite and made of
    // characters that gtest accepts there.
    const char* name;
    std::function<void(RestingBox&)> cause;
};

class PhysicsWake : public testing::TestWithParam<WakeCase> {};

TEST_P(PhysicsWake, WakesTheSleepingBody) {
    RestingBox s;
    ASSERT_GT(s.stepsUntilAsleep(), 0);
    // The box is known to be asleep here, so being awake after the next steps is down to the
    // cause. A cause may run steps of its own first.
    GetParam().cause(s);
    s.world.step(kStep);
    s.world.step(kStep);
    EXPECT_FALSE(s.world.isSleeping(s.box));
    EXPECT_TRUE(s.world.movedInLastStep(s.box));
}

INSTANTIATE_TEST_SUITE_P(
    Causes, PhysicsWake,
    testing::Values(
        WakeCase{"Force", [](RestingBox& s) { s.world.addForce(s.box, {0, 0, 50}, ForceMode::Force); }},
        WakeCase{"Impulse", [](RestingBox& s) { s.world.addForce(s.box, {0, 5, 0}, ForceMode::Impulse); }},
        WakeCase{"Torque", [](RestingBox& s) { s.world.addTorque(s.box, {0, 20, 0}, ForceMode::Force); }},
        WakeCase{"Velocity", [](RestingBox& s) { s.world.setVelocity(s.box, {1, 0, 0}); }},
        WakeCase{"Teleport", [](RestingBox& s) { s.world.setPose(s.box, {{3, 4, 0}, {}}); }},
        WakeCase{"ExplicitWake", [](RestingBox& s) { s.world.wakeUp(s.box); }},
        WakeCase{"GroundRemoved", [](RestingBox& s) { s.world.destroyBody(s.ground); }},
        WakeCase{"GroundDisabled", [](RestingBox& s) { s.world.setEnabled(s.ground, false); }},
        WakeCase{"GroundMoved", [](RestingBox& s) { s.world.setPose(s.ground, {{0, -2, 0}, {}}); }},
        WakeCase{"GravityChanged", [](RestingBox& s) { s.world.setGravity({0, 9.81f, 0}); }},
        WakeCase{"StruckByAMovingBody",
                 [](RestingBox& s) {
                     // The gap from the ball's edge at -2.6 to the box's face at -0.5 is 2.1. At
                     // 30 * 0.02 = 0.6 a step the ball crosses it in the fourth step, well within
                     // the ten.
                     const BodyId ball = addSphere(s.world, {-3, 0.5f, 0}, 0.4f);
                     s.world.setVelocity(ball, {30, 0, 0});
                     for (int i = 0; i < 10; ++i) s.world.step(kStep);
                 }},
        WakeCase{"KinematicNeighbourMovesIn",
                 [](RestingBox& s) {
                     // The pusher's leading face starts at -1.5 and advances 0.1 a step, so it
                     // reaches the box's face at -0.5 on step 10 and presses on into it for the
                     // rest.
                     const BodyId pusher = addBox(s.world, {-2, 0.5f, 0}, {0.5f, 0.5f, 0.5f}, BodyType::Kinematic);
                     for (int i = 1; i <= 20; ++i) {
                         s.world.setPose(pusher, {{-2.0f + 0.1f * static_cast<float>(i), 0.5f, 0}, {}});
                         s.world.step(kStep);
                     }
                 }}),
    [](const testing::TestParamInfo<WakeCase>& info) { return std::string(info.param.name); });

TEST(PhysicsSleep, ABodyThatWakesAndLeavesReportsItsExitsThen) {
    RestingBox s;
    ASSERT_GT(s.stepsUntilAsleep(), 0);
    s.world.setPose(s.box, {{30, 0.5f, 0}, {}}); // away from the ground and the zone
    // Summed over both steps, so an exit may come in either one but must be reported exactly once.
    int groundExits = 0, zoneExits = 0;
    // (Bullet may keep a teleported pair's deep points for one more step.)
    for (int i = 0; i < 2; ++i) {
        s.world.step(kStep);
        groundExits += countEvents(s.world.events(), ContactEventType::CollisionExit, s.box, s.ground);
        zoneExits += countEvents(s.world.events(), ContactEventType::TriggerExit, s.box, s.zone);
    }
    EXPECT_EQ(groundExits, 1);
    EXPECT_EQ(zoneExits, 1);
}

} // namespace
