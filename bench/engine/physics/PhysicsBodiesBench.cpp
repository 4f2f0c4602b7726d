// One fixed step over 5,000 dynamic boxes, through the component layer (rigid bodies and box
// colliders in a running World: moves in, the step, poses out, callbacks), through the physics
// facade alone, and on bare Bullet doing the same simulation with its defaults (deactivation on),
// each of the last two reading the moved bodies' poses out into a dense array after the step (what
// the component layer writes to the transforms, and what any engine reads to draw them),
// in one loop so the ratios hold on a noisy machine; each step is timed in the thread's CPU time,
// which leaves out the time other processes hold the core (the machine is often shared).
//
// BM_SettledPile_Ratio: the boxes stand in 2-high stacks on a ground slab and have gone to sleep.
// BM_MovingBodies_Ratio: the boxes fall through empty space, apart, so every one moves each step.
#include "engine/log/Console.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <ctime>
#include <memory>
#include <vector>

namespace {

constexpr int kBodies = 5000;
constexpr float kStep = 0.02f;
constexpr int kSettleSteps = 400; // 8 s: the stacks come to rest and fall asleep

struct Box {
    float x, y, z;
};

// 50 x 50 columns of two 1 m boxes on a slab at y = 0 (pile), or 5,000 boxes 3 m apart in a
// cube high up (falling).
std::vector<Box> layout(bool pile) {
    std::vector<Box> boxes;
    for (int i = 0; i < kBodies; ++i) {
        if (pile) {
            const int column = i / 2, level = i % 2;
            boxes.push_back({(column % 50) * 1.5f - 37.0f, 0.5f + level * 1.0f, (column / 50) * 1.5f - 37.0f});
        } else {
            boxes.push_back({(i % 17) * 3.0f, 1000.0f + ((i / 17) % 17) * 3.0f, (i / 289) * 3.0f});
        }
    }
    return boxes;
}

// Where a moving body is after a step, as a renderer reads it.
struct BodyPose {
    btVector3 position;
    btQuaternion rotation;
};

// Bare Bullet, as its demos set it up, with the facade's body settings (friction, angular drag).
// After each step it reads every awake body's pose into a dense array, as any engine must to draw
// them (the component layer writes them to the objects' transforms).
struct RawBodies {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    btBoxShape unit{btVector3(0.5f, 0.5f, 0.5f)};
    btBoxShape slab{btVector3(100, 0.5f, 100)};
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    std::vector<BodyPose> poses;

    explicit RawBodies(bool pile) {
        world.setGravity(btVector3(0, -9.81f, 0));
        if (pile) add(slab, 0, btVector3(0, -0.5f, 0));
        btVector3 inertia;
        unit.calculateLocalInertia(1, inertia);
        for (const Box& b : layout(pile)) add(unit, 1, btVector3(b.x, b.y, b.z), inertia);
        poses.resize(bodies.size());
    }
    ~RawBodies() {
        for (auto& b : bodies) world.removeRigidBody(b.get());
    }
    void add(btCollisionShape& shape, float mass, const btVector3& at, const btVector3& inertia = {0, 0, 0}) {
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, &shape, inertia);
        info.m_friction = 0.6f;
        info.m_angularDamping = mass > 0 ? 1.0f - std::pow(1.0f / (1.0f + kStep * 0.05f), 1.0f / kStep) : 0.0f;
        info.m_startWorldTransform.setIdentity();
        info.m_startWorldTransform.setOrigin(at);
        bodies.push_back(std::make_unique<btRigidBody>(info));
        world.addRigidBody(bodies.back().get());
    }
    void step() {
        world.stepSimulation(kStep, 0, kStep);
        for (std::size_t i = 0; i < bodies.size(); ++i) {
            const btRigidBody& b = *bodies[i];
            if (b.isActive() && !b.isStaticObject()) poses[i] = {b.getWorldTransform().getOrigin(), b.getWorldTransform().getRotation()};
        }
    }
    int sleeping() const {
        int n = 0;
        for (const auto& b : bodies)
            if (!b->isStaticObject() && !b->isActive()) ++n;
        return n;
    }
};

// The same boxes straight on the physics facade (no components), reading the moved bodies' poses
// into a dense array as the floor does.
struct FacadeBodies {
    engine::physics::PhysicsWorld world;
    std::vector<engine::physics::Pose> poses;
    explicit FacadeBodies(bool pile) {
        using namespace engine::physics;
        if (pile) {
            BodyDesc d;
            d.shape = Shape::box({100, 0.5f, 100});
            d.pose.position = {0, -0.5f, 0};
            world.createBody(d);
        }
        for (const Box& b : layout(pile)) {
            BodyDesc d;
            d.shape = Shape::box({0.5f, 0.5f, 0.5f});
            d.type = BodyType::Dynamic;
            d.pose.position = {b.x, b.y, b.z};
            world.createBody(d);
        }
        poses.resize(kBodies + 1);
    }
    void step() {
        world.step(kStep);
        const auto moved = world.movedDynamicBodies();
        const auto movedPoses = world.movedDynamicPoses();
        for (std::size_t i = 0; i < moved.size(); ++i) poses[moved[i].index] = movedPoses[i];
    }
};

// The same boxes as scene objects with a Rigidbody and a BoxCollider each.
struct ComponentBodies {
    std::unique_ptr<engine::World> world;
    std::vector<engine::Rigidbody*> bodies;

    explicit ComponentBodies(bool pile) {
        engine::Console::setStderrEnabled(false);
        world = std::make_unique<engine::World>();
        if (pile) {
            engine::SceneObject& ground = world->createObject("Ground");
            ground.transform().setPosition({0, -0.5f, 0});
            ground.addComponent<engine::BoxCollider>().setSize({200, 1, 200});
        }
        for (const Box& b : layout(pile)) {
            engine::SceneObject& o = world->createObject("Box");
            o.transform().setPosition({b.x, b.y, b.z});
            o.addComponent<engine::BoxCollider>();
            bodies.push_back(&o.addComponent<engine::Rigidbody>());
        }
        engine::Time::state().fixedDeltaTime = kStep;
        world->step(kStep);
    }
    ~ComponentBodies() {
        world.reset();
        engine::Console::setStderrEnabled(true);
    }
    void step() { engine::PhysicsSystem::get().fixedStep(); }
    int sleeping() const {
        int n = 0;
        for (const engine::Rigidbody* b : bodies)
            if (b->isSleeping()) ++n;
        return n;
    }
};

double cpuSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

void ratio(benchmark::State& state, bool pile) {
    ComponentBodies components(pile);
    FacadeBodies facade(pile);
    RawBodies raw(pile);
    if (pile) {
        for (int i = 0; i < kSettleSteps; ++i) {
            components.step();
            facade.step();
            raw.step();
        }
    }
    double seconds[3] = {0, 0, 0};
    int first = 0;
    for (auto _ : state) {
        // Which goes first turns round every step, so none always meets a cold cache.
        for (int k = 0; k < 3; ++k) {
            const int which = (first + k) % 3;
            const double t0 = cpuSeconds();
            if (which == 0) components.step();
            else if (which == 1) facade.step();
            else raw.step();
            seconds[which] += cpuSeconds() - t0;
        }
        first = (first + 1) % 3;
    }
    const double steps = static_cast<double>(state.iterations());
    state.counters["components_ms"] = seconds[0] / steps * 1e3;
    state.counters["facade_ms"] = seconds[1] / steps * 1e3;
    state.counters["bullet_ms"] = seconds[2] / steps * 1e3;
    state.counters["components_over_bullet"] = seconds[2] > 0 ? seconds[0] / seconds[2] : 0.0;
    state.counters["facade_over_bullet"] = seconds[2] > 0 ? seconds[1] / seconds[2] : 0.0;
    state.counters["asleep_components"] = components.sleeping();
    state.counters["asleep_bullet"] = raw.sleeping();
}

void BM_SettledPile_Ratio(benchmark::State& state) { ratio(state, true); }
void BM_MovingBodies_Ratio(benchmark::State& state) { ratio(state, false); }

} // namespace

BENCHMARK(BM_SettledPile_Ratio)->Unit(benchmark::kMillisecond)->Iterations(200);
BENCHMARK(BM_MovingBodies_Ratio)->Unit(benchmark::kMillisecond)->Iterations(200);
