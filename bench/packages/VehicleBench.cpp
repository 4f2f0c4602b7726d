// The jeep's vehicle step against Bullet's own vehicle update for the same car: one chassis of
// 1500 kg on four ray-cast wheels on a flat ground, with the same tuning, the throttle held. The
// facade's step (RaycastVehicle::step: the chassis checked, the inputs handed over, Bullet's
// update, the wheel states read back) and the vehicle package's whole fixed step
// (VehicleController::fixedUpdate in a running World: the inputs turned into forces, brakes and
// steering, the facade's step, the wheels' poses kept for the visuals) are each timed beside
// btRaycastVehicle::updateVehicle on a raw Bullet twin of the world. The worlds themselves step
// outside the timing, so every measured update meets a car rolling on its wheels.
#include <benchmark/benchmark.h>

#include "bench/AllocationCounter.h"
#include "engine/Register.h"
#include "engine/data/TypeRegistry.h"
#include "engine/input/CallbackContext.h"
#include "engine/log/Console.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RaycastVehicle.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"
#include "packages/Register.h"
#include "packages/vehicle/VehicleController.h"

#include <BulletDynamics/Vehicle/btRaycastVehicle.h>
#include <btBulletDynamicsCommon.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;
namespace physics = engine::physics;

constexpr float kDt = 0.02f;
constexpr float kEngineForce = 1500.0f;
// The jeep: a box of 1.9 x 0.7 x 4.2 whose centre is 0.95 above its origin, wheels at the corners.
const physics::Vec3 kHalf{0.95f, 0.35f, 2.1f};
constexpr float kCentreY = 0.95f;
const physics::Vec3 kWheels[4] = {{-0.95f, 0.75f, 1.45f}, {0.95f, 0.75f, 1.45f}, {-0.95f, 0.75f, -1.45f}, {0.95f, 0.75f, -1.45f}};

physics::VehicleDesc jeep() {
    physics::VehicleDesc d;
    d.suspensionStiffness = 40.0f;
    d.frictionSlip = 2.2f;
    d.rollInfluence = 0.05f;
    for (int i = 0; i < 4; ++i) d.wheels.push_back({kWheels[i], 0.45f, 0.35f, i < 2});
    return d;
}

// The raw twin: the same ground and chassis straight on Bullet with its default ray caster.
struct RawCar {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    btBoxShape groundShape{btVector3(500, 0.05f, 500)};
    btBoxShape chassisShape{btVector3(kHalf.x, kHalf.y, kHalf.z)};
    std::unique_ptr<btRigidBody> ground, chassis;
    btDefaultVehicleRaycaster raycaster{&world};
    btRaycastVehicle::btVehicleTuning tuning;
    std::unique_ptr<btRaycastVehicle> vehicle;

    RawCar() {
        ground = std::make_unique<btRigidBody>(0.0f, nullptr, &groundShape);
        ground->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0, -0.05f, 0)));
        world.addRigidBody(ground.get());
        btVector3 inertia;
        chassisShape.calculateLocalInertia(1500.0f, inertia);
        chassis = std::make_unique<btRigidBody>(1500.0f, nullptr, &chassisShape, inertia);
        chassis->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0, kCentreY, 0)));
        chassis->setActivationState(DISABLE_DEACTIVATION);
        world.addRigidBody(chassis.get());
        const physics::VehicleDesc d = jeep();
        tuning.m_suspensionStiffness = d.suspensionStiffness;
        tuning.m_suspensionCompression = d.suspensionCompression;
        tuning.m_suspensionDamping = d.suspensionDamping;
        tuning.m_maxSuspensionTravelCm = d.maxSuspensionTravel * 100.0f;
        tuning.m_maxSuspensionForce = d.maxSuspensionForce;
        tuning.m_frictionSlip = d.frictionSlip;
        vehicle = std::make_unique<btRaycastVehicle>(tuning, chassis.get(), &raycaster);
        vehicle->setCoordinateSystem(0, 1, 2);
        for (int i = 0; i < 4; ++i) {
            const btVector3 at(kWheels[i].x, kWheels[i].y - kCentreY, kWheels[i].z);
            vehicle->addWheel(at, btVector3(0, -1, 0), btVector3(-1, 0, 0), 0.35f, 0.45f, tuning, i < 2)
                .m_rollInfluence = d.rollInfluence;
        }
        for (int i = 0; i < 4; ++i) vehicle->applyEngineForce(kEngineForce, i);
    }
    void update() { vehicle->updateVehicle(kDt); }
    void advance() { world.stepSimulation(kDt, 0, kDt); }
};

// The facade: the same car through RaycastVehicle.
struct FacadeCar {
    physics::PhysicsWorld world;
    physics::BodyId chassis;
    std::unique_ptr<physics::RaycastVehicle> vehicle;

    FacadeCar() {
        physics::BodyDesc ground;
        ground.shape = physics::Shape::box({500, 0.05f, 500});
        ground.pose.position = {0, -0.05f, 0};
        world.createBody(ground);
        physics::BodyDesc car;
        car.shape = physics::Shape::box(kHalf, {0, kCentreY, 0});
        car.type = physics::BodyType::Dynamic;
        car.mass = 1500.0f;
        chassis = world.createBody(car);
        vehicle = std::make_unique<physics::RaycastVehicle>(world, chassis, jeep());
        for (int i = 0; i < 4; ++i) vehicle->setEngineForce(i, kEngineForce);
    }
    void update() { vehicle->step(kDt); }
    void advance() { world.step(kDt); }
};

// The package: the jeep as scene objects in a running World.
struct PackageCar {
    std::unique_ptr<engine::World> world;
    packages::VehicleController* controller = nullptr;

    PackageCar() {
        engine::registerEngineTypes(engine::TypeRegistry::instance());
        packages::registerPackageTypes(engine::TypeRegistry::instance());
        world = std::make_unique<engine::World>();
        world->registerScene("Bench", [](engine::Scene& s) {
            engine::SceneObject& ground = s.createRoot("Ground");
            ground.transform().setPosition({0, -0.05f, 0});
            ground.addComponent<engine::BoxCollider>().setSize({1000, 0.1f, 1000});
            engine::SceneObject& car = s.createRoot("Jeep");
            auto& box = car.addComponent<engine::BoxCollider>();
            box.setCenter({0, kCentreY, 0});
            box.setSize({kHalf.x * 2, kHalf.y * 2, kHalf.z * 2});
            car.addComponent<engine::Rigidbody>().setMass(1500.0f);
            auto& c = car.addComponent<packages::VehicleController>();
            c.maxEngineForce = kEngineForce;
            c.topSpeed = 1e6f;
            for (int i = 0; i < 4; ++i)
                c.wheels.push_back({{kWheels[i].x, kWheels[i].y, kWheels[i].z}, 0.45f, 0.35f, i < 2, true, {}});
        });
        world->loadScene("Bench");
        world->step(1.0f / 60.0f);
        world->step(1.0f / 60.0f);
        world->forEachObject([this](engine::SceneObject& o) {
            if (auto* c = o.getComponent<packages::VehicleController>()) controller = c;
        });
        engine::CallbackContext throttle;
        throttle.floatValue = 1.0f;
        controller->OnThrottle(throttle);
        controller->fixedUpdate();
    }
    // The controller's fixed step, as the frame runs it before the simulation.
    void update() {
        engine::Time::state().inFixedStep = true;
        controller->fixedUpdate();
        engine::Time::state().inFixedStep = false;
    }
    void advance() { engine::PhysicsSystem::get().world().step(kDt); }
};

double over(double a, double b) { return b > 0.0 ? a / b : 0.0; }

template <class Car>
void ratio(benchmark::State& state, const char* name) {
    engine::Console::setStderrEnabled(false);
    std::optional<Car> car;
    std::optional<RawCar> raw;
    car.emplace();
    raw.emplace();
    double carSeconds = 0.0, rawSeconds = 0.0;
    std::size_t allocations = 0;
    int steps = 0;
    for (auto _ : state) {
        const std::size_t before = bench::allocationCount();
        const auto t0 = Clock::now();
        car->update();
        const auto t1 = Clock::now();
        allocations += bench::allocationCount() - before;
        raw->update();
        const auto t2 = Clock::now();
        carSeconds += std::chrono::duration<double>(t1 - t0).count();
        rawSeconds += std::chrono::duration<double>(t2 - t1).count();
        car->advance();
        raw->advance();
        // Back to the start every 10 seconds of driving, so the car never leaves the ground.
        if (++steps % 500 == 0) {
            state.PauseTiming();
            car.reset(); // one World at a time
            car.emplace();
            raw.emplace();
            state.ResumeTiming();
        }
    }
    const double n = static_cast<double>(state.iterations());
    state.counters[std::string(name) + "_us"] = carSeconds / n * 1e6;
    state.counters["bullet_us"] = rawSeconds / n * 1e6;
    state.counters[std::string(name) + "_over_bullet"] = over(carSeconds, rawSeconds);
    state.counters["allocs/step"] = static_cast<double>(allocations) / n;
    engine::Console::setStderrEnabled(true);
}

void BM_VehicleStep_FacadeRatio(benchmark::State& state) { ratio<FacadeCar>(state, "facade"); }
void BM_VehicleStep_PackageRatio(benchmark::State& state) { ratio<PackageCar>(state, "package"); }

} // namespace

BENCHMARK(BM_VehicleStep_FacadeRatio)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_VehicleStep_PackageRatio)->Unit(benchmark::kMicrosecond);
