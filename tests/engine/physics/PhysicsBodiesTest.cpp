/*
 * Drives PhysicsWorld directly, without scenes or components, to pin down body handles, refused
 * descriptions, centres of mass, kinematic motion, gravity, forces and explosions. Each test
 * builds its own world, adds bodies through createBody or the addBox and addSphere helpers, and
 * reads the outcome back by handle. Forces, torques and new kinematic poses are checked after a
 * step, because the step turns them into velocity. The explosion tests that use an impulse read
 * the velocity straight after the call, with no step between.
 */
#include "PhysicsTestSupport.h"

#include <gtest/gtest.h>

#include <ostream>

#include <stdexcept>
#include <string>

using namespace physics_test;

namespace {

constexpr float kDt = 0.02f;

TEST(PhysicsBodies, StaleHandleReportsInvalidAndReusedSlotGetsNewGeneration) {
    PhysicsWorld world;
    const BodyId first = addBox(world, {0, 0, 0}, {1, 1, 1});
    EXPECT_TRUE(world.isValid(first));
    world.destroyBody(first);
    EXPECT_FALSE(world.isValid(first));
    EXPECT_EQ(world.bodyCount(), 0u);

    // The freed slot is taken again, so both handles carry the same index and only the generation
    // tells them apart. Without it the old handle would reach the new body.
    const BodyId second = addBox(world, {0, 0, 0}, {1, 1, 1});
    EXPECT_EQ(second.index, first.index);
    EXPECT_NE(second.generation, first.generation);
    EXPECT_FALSE(world.isValid(first));
    EXPECT_TRUE(world.isValid(second));
    // A default-built handle names no body.
    EXPECT_FALSE(world.isValid(BodyId{}));

    // Caught by hand, because the message is checked too: it has to name the refused call and give
    // the reason.
    try {
        world.setPosition(first, {1, 2, 3});
        FAIL() << "a stale handle must not reach a body";
    } catch (const std::invalid_argument& e) {
        EXPECT_NE(std::string(e.what()).find("setPosition"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("no live body"), std::string::npos) << e.what();
    }
    EXPECT_THROW(world.destroyBody(first), std::invalid_argument);
    EXPECT_NEAR(world.pose(second).position.x, 0.0f, 1e-6f); // untouched by the stale call
}

TEST(PhysicsBodies, BadDescriptionsAreRefusedWithAClearMessage) {
    PhysicsWorld world;
    // Each description below breaks one rule and keeps the defaults for the rest, so a refusal can
    // only come from that one value.
    BodyDesc negative;
    negative.shape = Shape::box({-1, 1, 1});
    EXPECT_THROW(world.createBody(negative), std::invalid_argument);
    BodyDesc noMass;
    noMass.type = BodyType::Dynamic;
    noMass.mass = 0.0f;
    EXPECT_THROW(world.createBody(noMass), std::invalid_argument);
    BodyDesc badLayer;
    badLayer.layer = 32;
    EXPECT_THROW(world.createBody(badLayer), std::invalid_argument);
    BodyDesc zeroRotation;
    // A quaternion of length zero cannot be normalised, so it describes no rotation.
    zeroRotation.pose.rotation = Quat{0, 0, 0, 0};
    EXPECT_THROW(world.createBody(zeroRotation), std::invalid_argument);
    EXPECT_THROW(world.step(0.0f), std::invalid_argument);
    // A refused description must not leave a half-made body in the world.
    EXPECT_EQ(world.bodyCount(), 0u);
}

TEST(PhysicsBodies, ShapeCentreOffsetsTheCentreOfMassAndTurnsWithTheBody) {
    PhysicsWorld world;
    BodyDesc d;
    d.shape = Shape::box({0.5f, 0.5f, 0.5f}, {0, 1, 0});
    d.type = BodyType::Dynamic;
    d.useGravity = false;
    d.pose.position = {3, 0, 0};
    d.pose.rotation = aroundZ(90.0f);
    const BodyId body = world.createBody(d);

    // The pose stays at the body's own origin although its mass sits one unit away. Bullet places
    // a rigid body at its centre of mass, so the offset has to be taken out again when the pose is
    // read.
    const Pose p = world.pose(body);
    EXPECT_NEAR(p.position.x, 3.0f, 1e-5f);
    EXPECT_NEAR(p.position.y, 0.0f, 1e-5f);
    const Vec3 com = world.worldCentreOfMass(body);
    EXPECT_NEAR(com.x, 2.0f, 1e-5f); // +y turned 90 degrees about z points along -x
    EXPECT_NEAR(com.y, 0.0f, 1e-5f);

    // A new shape moves the centre of mass and leaves the pose alone. The offset of 2 along local
    // y points along -x after the turn, giving 3 - 2 = 1.
    world.setShape(body, Shape::sphere(0.5f, {0, 2, 0}));
    EXPECT_NEAR(world.pose(body).position.x, 3.0f, 1e-5f);
    EXPECT_NEAR(world.worldCentreOfMass(body).x, 1.0f, 1e-5f);
}

TEST(PhysicsBodies, KinematicBodyMovedByPoseGetsTheMatchingVelocity) {
    PhysicsWorld world;
    const BodyId body = addBox(world, {10, 0, 0}, {0.5f, 0.5f, 0.5f}, BodyType::Kinematic);
    world.step(kDt);
    EXPECT_NEAR(length(world.velocity(body)), 0.0f, 1e-4f); // created where it stands: at rest
    world.setPosition(body, {10.1f, 0, 0});
    world.step(kDt);
    // The velocity comes from the distance covered in the step: 0.1 / 0.02 = 5.
    EXPECT_NEAR(world.velocity(body).x, 5.0f, 1e-2f);
    EXPECT_NEAR(world.pose(body).position.x, 10.1f, 1e-5f);
}

TEST(PhysicsBodies, GravityPerBodyAndTypeSwitch) {
    PhysicsWorld world;
    const BodyId falling = addSphere(world, {0, 10, 0}, 0.5f, BodyType::Dynamic, true);
    const BodyId floating = addSphere(world, {5, 10, 0}, 0.5f, BodyType::Dynamic, false);
    for (int i = 0; i < 10; ++i) world.step(kDt);
    // Ten steps are 0.2 s, in which a free fall under earth gravity covers about 0.2 units,
    // clearly more than the 0.1 asked for.
    EXPECT_LT(world.pose(falling).position.y, 9.9f);
    EXPECT_NEAR(world.pose(floating).position.y, 10.0f, 1e-5f);

    world.setBodyType(falling, BodyType::Kinematic);
    const float held = world.pose(falling).position.y;
    for (int i = 0; i < 10; ++i) world.step(kDt);
    EXPECT_NEAR(world.pose(falling).position.y, held, 1e-5f);
    // Back to dynamic, the body must fall again, so the switch has to restore its mass and
    // gravity.
    world.setBodyType(falling, BodyType::Dynamic);
    for (int i = 0; i < 10; ++i) world.step(kDt);
    EXPECT_LT(world.pose(falling).position.y, held - 0.05f);
}

struct ModeCase {
    const char* name;
    ForceMode mode;
    float expectedDeltaV; // for (4, 0, 0) on a body of mass 2 over one 0.02 s step
};

// GoogleTest prints the parameter through this function; without it a failure would show the
// struct as raw bytes.
void PrintTo(const ModeCase& c, std::ostream* os) { *os << c.name; }

class PhysicsForceMode : public ::testing::TestWithParam<ModeCase> {};

TEST_P(PhysicsForceMode, ChangesVelocityByTheModesRule) {
    PhysicsWorld world;
    BodyDesc d;
    d.shape = Shape::sphere(0.5f);
    d.type = BodyType::Dynamic;
    // A mass other than 1 separates the modes that divide by mass from those that don't. The four
    // expected changes are 0.04, 0.08, 2 and 4, so no mode can pass for another.
    d.mass = 2.0f;
    d.useGravity = false;
    // Angular drag would slow the spin within the step and blur the torque check below.
    d.angularDrag = 0.0f;
    const BodyId body = world.createBody(d);
    world.addForce(body, {4, 0, 0}, GetParam().mode);
    world.step(kDt);
    EXPECT_NEAR(world.velocity(body).x, GetParam().expectedDeltaV, 1e-4f);
    // Forces last one step only.
    world.step(kDt);
    // A force kept for a second step would double the Force case from 0.04 to 0.08.
    EXPECT_NEAR(world.velocity(body).x, GetParam().expectedDeltaV, 1e-4f);

    world.setAngularVelocity(body, {0, 0, 0});
    world.addTorque(body, {0, 4, 0}, GetParam().mode);
    world.step(kDt);
    // These two modes ignore inertia, so the spin changes by the same amount as the velocity did.
    // The other two divide by the sphere's moment of inertia, so only the direction is checked.
    if (GetParam().mode == ForceMode::VelocityChange || GetParam().mode == ForceMode::Acceleration) {
        EXPECT_NEAR(world.angularVelocity(body).y, GetParam().expectedDeltaV, 1e-3f);
    } else {
        EXPECT_GT(world.angularVelocity(body).y, 0.0f);
    }
}

INSTANTIATE_TEST_SUITE_P(PhysicsModes, PhysicsForceMode,
                         ::testing::Values(ModeCase{"Force", ForceMode::Force, 4.0f / 2.0f * kDt},
                                           ModeCase{"Acceleration", ForceMode::Acceleration, 4.0f * kDt},
                                           ModeCase{"Impulse", ForceMode::Impulse, 4.0f / 2.0f},
                                           ModeCase{"VelocityChange", ForceMode::VelocityChange, 4.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PhysicsForces, ForcesLeaveStaticAndKinematicBodiesAlone) {
    PhysicsWorld world;
    const BodyId wall = addBox(world, {0, 0, 0}, {1, 1, 1});
    const BodyId lift = addBox(world, {5, 0, 0}, {1, 1, 1}, BodyType::Kinematic);
    // The call is accepted without an exception and simply has no effect on a body that forces
    // can't move.
    world.addForce(wall, {100, 0, 0}, ForceMode::VelocityChange);
    world.addExplosionForce(lift, 1000, {4, 0, 0}, 10);
    world.step(kDt);
    EXPECT_NEAR(world.pose(wall).position.x, 0.0f, 1e-6f);
    EXPECT_NEAR(world.pose(lift).position.x, 5.0f, 1e-6f);
}

TEST(PhysicsExplosion, PushesAwayWithFalloffAndNotBeyondTheRadius) {
    PhysicsWorld world;
    world.setGravity({0, 0, 0});
    const BodyId nearBody = addSphere(world, {3, 0, 0}, 0.5f);    // surface 2.5 from the centre
    const BodyId farBody = addSphere(world, {0, 0, 7}, 0.5f);     // surface 6.5 away
    const BodyId outside = addSphere(world, {-12, 0, 0}, 0.5f);   // surface 11.5 away
    for (BodyId b : {nearBody, farBody, outside}) {
        world.addExplosionForce(b, 100.0f, {0, 0, 0}, 10.0f, 0.0f, ForceMode::Impulse);
    }
    const Vec3 vNear = world.velocity(nearBody);
    const Vec3 vFar = world.velocity(farBody);
    // The push fades linearly with the distance to the body's surface, not to its centre: 100 * (1
    // - 0.25) = 75 here and 100 * (1 - 0.65) = 35 for the far body.
    EXPECT_NEAR(vNear.x, 100.0f * (1.0f - 2.5f / 10.0f), 1e-2f);
    EXPECT_NEAR(vNear.y, 0.0f, 1e-4f);
    EXPECT_NEAR(vFar.z, 100.0f * (1.0f - 6.5f / 10.0f), 1e-2f);
    EXPECT_NEAR(length(world.velocity(outside)), 0.0f, 1e-6f);

    // A radius of 0 reaches everything at full force.
    world.addExplosionForce(outside, 100.0f, {0, 0, 0}, 0.0f, 0.0f, ForceMode::Impulse);
    EXPECT_NEAR(world.velocity(outside).x, -100.0f, 1e-2f);
}

TEST(PhysicsExplosion, UpwardsModifierLiftsFromBelowTheCentre) {
    PhysicsWorld world;
    world.setGravity({0, 0, 0});
    const BodyId body = addSphere(world, {3, 0, 0}, 0.5f);
    // The body is level with the explosion, so without the modifier of 3 the push would have no y
    // part, as for nearBody in the test above.
    world.addExplosionForce(body, 100.0f, {0, 0, 0}, 10.0f, 3.0f, ForceMode::Impulse);
    const Vec3 v = world.velocity(body);
    EXPECT_GT(v.x, 0.0f);
    EXPECT_GT(v.y, 0.0f);
    // The direction runs from (0, -3, 0) to the surface point (2.5, 0, 0).
    EXPECT_NEAR(v.y / v.x, 3.0f / 2.5f, 1e-2f);
}

} // namespace
