/*
 * Drives a four-wheeled car over a flat floor and checks its motion through the chassis pose and
 * the forward speed. The fixture creates the floor, then the chassis body, then the vehicle that
 * acts on that body, and each simulated step runs the car before the world. The second test covers
 * refused input and a chassis that is destroyed and replaced.
 */
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RaycastVehicle.h"

#include <gmock/gmock.h>

#include <cmath>
#include <stdexcept>

using namespace engine::physics;
using ::testing::HasSubstr;

namespace {

constexpr float kDt = 0.02f;

// A flat floor and a 1500 kg box on four wheels at its corners, standing at the origin.
class RaycastVehicleTest : public ::testing::Test {
protected:
    // Declared before car, so the vehicle is destroyed while the world it was built on still
    // exists.
    PhysicsWorld world;
    BodyId chassis;
    std::unique_ptr<RaycastVehicle> car;

    void SetUp() override {
        BodyDesc floor;
        floor.shape = Shape::box({200, 0.5f, 200});
        floor.pose.position = {0, -0.5f, 0};
        world.createBody(floor);
        BodyDesc body;
        body.type = BodyType::Dynamic;
        body.mass = 1500;
        // The shape is raised by 0.95, which puts its underside 0.6 above the body's origin. The
        // origin itself is at floor level.
        body.shape = Shape::box({0.95f, 0.35f, 2.1f}, {0, 0.95f, 0});
        chassis = world.createBody(body);
        VehicleDesc d;
        // Wheels are added front then rear for each side, so the even indices 0 and 2 are the
        // front ones. The frontOnly test in all() depends on this order.
        for (float x : {-0.95f, 0.95f})
            for (float z : {1.45f, -1.45f}) d.wheels.push_back({{x, 0.75f, z}, 0.45f, 0.35f, z > 0});
        car = std::make_unique<RaycastVehicle>(world, chassis, d);
    }
    void run(int steps) {
        for (int i = 0; i < steps; ++i) {
            // The car goes first so that what it does to the chassis is taken up by the world step
            // that follows.
            car->step(kDt);
            world.step(kDt);
        }
    }
    void all(void (RaycastVehicle::*set)(int, float), float value, bool frontOnly = false) {
        for (int i = 0; i < car->wheelCount(); ++i)
            if (!frontOnly || i % 2 == 0) (car.get()->*set)(i, value);
    }
    Vec3 position() const { return world.pose(chassis).position; }
};

TEST_F(RaycastVehicleTest, ItRestsOnItsWheelsDrivesAlongItsHeadingTurnsRightWithPositiveSteeringAndBrakes) {
    run(100);
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(car->wheel(i).inContact) << "wheel " << i;
    EXPECT_NEAR(car->forwardSpeed(), 0.0f, 0.05f);
    const float restY = position().y;
    // A chassis lying on the floor would have its origin near -0.6, so -0.2 tells the two states
    // apart.
    EXPECT_GT(restY, -0.2f) << "held up by the suspensions, not lying on the floor";

    all(&RaycastVehicle::setEngineForce, 2000.0f);
    run(100);
    EXPECT_GT(car->forwardSpeed(), 5.0f);
    EXPECT_GT(position().z, 4.0f);
    EXPECT_NEAR(position().x, 0.0f, 0.1f);

    all(&RaycastVehicle::setSteering, 0.3f, true);
    run(60);
    EXPECT_GT(position().x, 1.0f) << "positive steering turns toward +x";

    all(&RaycastVehicle::setEngineForce, 0.0f);
    all(&RaycastVehicle::setSteering, 0.0f, true);
    all(&RaycastVehicle::setBrake, 100.0f);
    run(200);
    EXPECT_NEAR(car->forwardSpeed(), 0.0f, 0.05f);
}

TEST_F(RaycastVehicleTest, BadWheelsAndValuesAreRefusedAndAGoneChassisIsLeftAlone) {
    EXPECT_THROW(car->setEngineForce(4, 1.0f), std::invalid_argument);
    try {
        car->setBrake(-1, 1.0f);
        ADD_FAILURE() << "a wheel that is not there was accepted";
    } catch (const std::invalid_argument& e) {
        EXPECT_THAT(e.what(), HasSubstr("no wheel -1 (the car has 4)"));
    }
    EXPECT_THROW(car->setSteering(0, std::nanf("")), std::invalid_argument);
    EXPECT_THROW(RaycastVehicle(world, chassis, VehicleDesc{{{{0, 0, 0}, 0.0f, 0.3f, false}}}), std::invalid_argument);

    run(10);
    // The car still holds the id of the destroyed body: step must report false and the speed must
    // read 0, without throwing.
    world.destroyBody(chassis);
    EXPECT_FALSE(car->step(kDt)) << "nothing to act on";
    EXPECT_FLOAT_EQ(car->forwardSpeed(), 0.0f);
    // A new chassis is picked up when handed over.
    BodyDesc body;
    body.type = BodyType::Dynamic;
    body.mass = 1500;
    body.shape = Shape::box({0.95f, 0.35f, 2.1f}, {0, 0.95f, 0});
    body.pose.position = {0, 0.5f, 0};
    car->setChassis(world.createBody(body));
    EXPECT_TRUE(car->step(kDt));
}

} // namespace
