// The first-person controller's frame step for 1, 10 and 100 walking capsules on a flat level
// ground, against its floor: the same capsules moved by the physics facade's character move alone
// (PhysicsWorld::moveCharacter), one move each per frame, in a world holding the same ground.
//
// The controller's step is the whole per-frame work of the on-foot rig: the move input turned
// into a velocity, one move of its body controller through the component layer (the move itself,
// the object's transform written back, the hits handed to the rig's components). Both sides walk
// their capsules forward and back along z (the direction flips every 120 frames, so nobody walks
// off the ground), 3 units apart so they never meet. The two alternate inside one loop and the
// ratio is reported as controller_over_facade. The controller's step must not allocate.
#include <benchmark/benchmark.h>

#include "bench/AllocationCounter.h"
#include "engine/Register.h"
#include "engine/data/TypeRegistry.h"
#include "engine/input/CallbackContext.h"
#include "engine/log/Console.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"
#include "packages/Register.h"
#include "packages/fps_controller/FirstPersonController.h"

#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
namespace physics = engine::physics;

constexpr float kDt = 1.0f / 60.0f;
constexpr int kFramesPerLeg = 120;
constexpr float kSpacing = 3.0f;

engine::Vector3 startOf(int i, int count) {
    const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(count))));
    return {(i % side) * kSpacing, 0.0f, (i / side) * kSpacing};
}

// The component side: a running World with the ground and N rigs.
struct Rigs {
    std::unique_ptr<engine::World> world;
    std::vector<packages::FirstPersonController*> controllers;
    engine::CallbackContext forward, back;

    explicit Rigs(int count) {
        engine::registerEngineTypes(engine::TypeRegistry::instance());
        packages::registerPackageTypes(engine::TypeRegistry::instance());
        world = std::make_unique<engine::World>();
        world->registerScene("Bench", [count](engine::Scene& s) {
            engine::SceneObject& ground = s.createRoot("Ground");
            ground.transform().setPosition({0, -0.05f, 0});
            ground.addComponent<engine::BoxCollider>().setSize({400, 0.1f, 400});
            for (int i = 0; i < count; ++i) {
                engine::SceneObject& rig = s.createRoot("Rig");
                rig.transform().setPosition(startOf(i, count));
                auto& body = rig.addComponent<engine::CharacterController>();
                body.setHeight(1.8f);
                body.setRadius(0.4f);
                body.setCenter({0, 0.9f, 0});
                auto& c = rig.addComponent<packages::FirstPersonController>();
                c.mouseLook = false;
                c.lockCursor = false;
                c.backwardsFactor = 1.0f; // back as fast as forward, as the floor walks
            }
        });
        world->loadScene("Bench");
        world->step(kDt);
        world->step(kDt);
        world->forEachObject([this](engine::SceneObject& o) {
            if (auto* c = o.getComponent<packages::FirstPersonController>()) controllers.push_back(c);
        });
        forward.vectorValue = {0, 1};
        forward.valueKind = engine::InputValueKind::Vector2;
        back.vectorValue = {0, -1};
        back.valueKind = engine::InputValueKind::Vector2;
        // Settle onto the ground before measuring.
        frameInput(forward);
        for (int f = 0; f < 30; ++f) step();
    }

    void frameInput(const engine::CallbackContext& c) {
        for (auto* fps : controllers) fps->OnMove(c);
    }
    void step() {
        engine::Time::state().deltaTime = kDt;
        for (auto* fps : controllers) fps->update();
    }
};

// The floor: the same capsules as bare facade characters.
struct Characters {
    physics::PhysicsWorld world;
    std::vector<physics::BodyId> bodies;

    explicit Characters(int count) {
        physics::BodyDesc ground;
        ground.shape = physics::Shape::box({200, 0.05f, 200});
        ground.pose.position = {0, -0.05f, 0};
        world.createBody(ground);
        for (int i = 0; i < count; ++i) {
            physics::CharacterDesc d;
            d.settings.height = 1.8f;
            d.settings.radius = 0.4f;
            d.settings.centre = {0, 0.9f, 0};
            const engine::Vector3 p = startOf(i, count);
            d.pose.position = {p.x, p.y, p.z};
            bodies.push_back(world.createCharacter(d));
        }
        for (int f = 0; f < 30; ++f) step(4.0f);
    }

    // What the controller asks of its body each frame: walking speed along z, pressed to the ground.
    void step(float speed) {
        for (physics::BodyId b : bodies) world.moveCharacter(b, {0, -4.0f * kDt, speed * kDt}, kDt);
    }
};

double over(double a, double b) { return b > 0.0 ? a / b : 0.0; }

void BM_FpsControllerStep_Ratio(benchmark::State& state) {
    engine::Console::setStderrEnabled(false);
    const int count = static_cast<int>(state.range(0));
    Rigs rigs(count);
    Characters floor(count);
    double controllerSeconds = 0.0, facadeSeconds = 0.0;
    std::size_t allocations = 0;
    int frame = 0;
    for (auto _ : state) {
        const bool forward = (frame++ / kFramesPerLeg) % 2 == 0;
        if (frame % kFramesPerLeg == 1) rigs.frameInput(forward ? rigs.forward : rigs.back);
        const std::size_t before = bench::allocationCount();
        const auto t0 = Clock::now();
        rigs.step();
        const auto t1 = Clock::now();
        allocations += bench::allocationCount() - before;
        floor.step(forward ? 4.0f : -4.0f);
        const auto t2 = Clock::now();
        controllerSeconds += std::chrono::duration<double>(t1 - t0).count();
        facadeSeconds += std::chrono::duration<double>(t2 - t1).count();
    }
    const double frames = static_cast<double>(state.iterations());
    // Both sides must have walked: the rigs' first capsule is off its start like the floor's.
    state.counters["rig0_z"] = rigs.controllers.front()->transform().position().z;
    state.counters["rig0_speed"] = rigs.controllers.front()->velocity().z;
    state.counters["controller_us"] = controllerSeconds / frames * 1e6;
    state.counters["facade_us"] = facadeSeconds / frames * 1e6;
    state.counters["controller_over_facade"] = over(controllerSeconds, facadeSeconds);
    state.counters["allocs/frame"] = static_cast<double>(allocations) / frames;
    engine::Console::setStderrEnabled(true);
}

} // namespace

BENCHMARK(BM_FpsControllerStep_Ratio)->Arg(1)->Arg(10)->Arg(100)->Unit(benchmark::kMicrosecond);
