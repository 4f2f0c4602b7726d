// Twenty followers re-planning toward a moving target every frame over a navigation surface, and
// fifty moving props (trains, spinners, springs, wanderers), beside the floor: the same twenty
// agents with their destinations set straight on the navigation agents (Detour's path and crowd
// update alone), no follower logic and no props.
#include "bench/AllocationCounter.h"
#include "bench/TempSceneWorld.h"

#include "engine/nav/NavMeshAgent.h"
#include "engine/scene/Transform.h"
#include "game/avatar/ThirdPersonNavMeshFollow.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

// Builds a scene as text, loads it into a temporary world and times world steps while the target
// is moved along a circle. The flag withGame decides both what the scene holds and who sets the
// agents' destinations: the follower components, handed the target once, or the timed loop itself.
// The gap between the two benchmarks is therefore the cost of the game components. Loading,
// lookups and the first 30 steps come before the timed loop.
constexpr float frameTime = 1.0f / 60.0f;
constexpr int followers = 20;
constexpr int props = 50;

constexpr const char* walkerController = R"(
parameters: [{ name: Forward, type: float }]
layers:
  - name: Base Layer
    states: [{ name: Idle, loop: true }]
)";

std::string sceneYaml(bool withGame) {
    std::string y = "objects:\n  - name: Extras\n    components: [{ type: GameExtrasHandler, navmeshSpeed: 1.5 }]\n";
    y += "  - name: Ground\n    components: [{ type: NavMeshSurface, agentRadius: 0.4, agentHeight: 2 }]\n    children:\n";
    // The box is 1 thick and centred at -0.5, so its top lies at height 0, where the followers and
    // the target stand.
    y += "      - name: Floor\n        transform: { position: [0, -0.5, 0] }\n";
    y += "        components: [{ type: BoxCollider, size: [120, 1, 120], navigationStatic: true }]\n";
    for (int i = 0; i < 8; ++i) { // pillars to walk round
        // Pillars run from x -28 to 28 and alternate between z -6 and 6: pillar 3 stands at x -4,
        // z 6. They lie between the followers' row at z -40 and the target's start at z 40.
        y += "      - name: Pillar" + std::to_string(i) + "\n        transform: { position: [" + std::to_string(-28 + i * 8) +
             ", 1, " + std::to_string(i % 2 ? 6 : -6) + "] }\n";
        y += "        components: [{ type: BoxCollider, size: [3, 2, 3], navigationStatic: true }]\n";
    }
    y += "  - name: Target\n    transform: { position: [0, 0, 40] }\n";
    for (int i = 0; i < followers; ++i) {
        y += "  - name: Follower" + std::to_string(i) + "\n    transform: { position: [" + std::to_string(-38 + i * 4) +
             ", 0, -40] }\n    components:\n      - { type: NavMeshAgent, speed: 3 }\n";
        // These entries continue the agent's component list, so their indentation must match the
        // agent's line.
        if (withGame) {
            y += "      - { type: Animator, runtimeAnimatorController: controllers/Walker.yaml }\n";
            y += "      - { type: Rigidbody, isKinematic: true, useGravity: false }\n";
            y += "      - type: ThirdPersonNavMeshFollow\n";
        }
    }
    if (withGame) {
        y += "  - { name: WaypointA, transform: { position: [50, 0, 50] } }\n  - { name: WaypointB, transform: { position: [-50, 0, 50] } }\n";
        for (int i = 0; i < props; ++i) {
            // Ten props to a row, with rows 4 apart: prop 37 has column 7 and row 3, which puts it
            // at x 25, z 57. As 10 is a multiple of 5, each column holds one kind of prop and
            // there are ten of each kind.
            const std::string at = "[" + std::to_string(-45 + (i % 10) * 10) + ", 3, " + std::to_string(45 + (i / 10) * 4) + "]";
            y += "  - name: Prop" + std::to_string(i) + "\n    transform: { position: " + at + " }\n    components: [";
            switch (i % 5) {
            case 0: y += "{ type: TrainMove, speed: 5 }"; break;
            case 1: y += "{ type: RotationHandler, speed: 40 }"; break;
            case 2: y += "{ type: TyreSpin, speed: 200, x: 1 }"; break;
            case 3: y += "{ type: SpringHandler, gapTime: 0.5 }"; break;
            default: y += "{ type: RandomPoints, Waypoints: [/WaypointA, /WaypointB] }"; break;
            }
            y += "]\n";
        }
    }
    return y;
}

// The target circles, so every follower re-plans every frame.
engine::Vector3 targetAt(std::int64_t frame) {
    // At radius 30, 0.01 radians a frame moves the target about 0.3 units a step, or 18 a second
    // against an agent speed of 3. The 600 timed frames turn it by 6 radians, just short of a full
    // circle.
    const float a = static_cast<float>(frame) * 0.01f;
    return {30.0f * std::cos(a), 0.0f, 30.0f * std::sin(a)};
}

void runFrames(benchmark::State& state, bool withGame) {
    bench::TempSceneWorld w("ridgeline-follower-bench-" + std::to_string(withGame), sceneYaml(withGame),
                            {{"controllers/Walker.yaml", walkerController}}, 2);
    // Has to come before the lookups below, whose results are dereferenced at once.
    if (!w.loaded()) {
        state.SkipWithError("the bench scene did not load");
        return;
    }
    engine::Transform& target = w.world->findPath("/Target")->transform();
    std::vector<engine::NavMeshAgent*> agents;
    for (int i = 0; i < followers; ++i) {
        engine::SceneObject* o = w.world->findPath("/Follower" + std::to_string(i));
        agents.push_back(o->getComponent<engine::NavMeshAgent>());
        // The follower is given a reference to the transform, not a position, so the loop only has
        // to move the target in this run.
        if (withGame) o->getComponent<game::ThirdPersonNavMeshFollow>()->moveToTarget(engine::Ref<engine::Transform>(&target));
    }
    std::int64_t frame = 0;
    for (int i = 0; i < 30; ++i) w.world->step(frameTime); // paths made, crowd moving
    const std::size_t before = bench::allocationCount();
    for (auto _ : state) {
        target.setPosition(targetAt(++frame));
        if (!withGame)
            for (engine::NavMeshAgent* agent : agents) agent->setDestination(target.position());
        w.world->step(frameTime);
    }
    state.counters["allocs/frame"] =
        benchmark::Counter(static_cast<double>(bench::allocationCount() - before) / static_cast<double>(frame));
}

void BM_FollowersAndPropsFrame(benchmark::State& state) { runFrames(state, true); }
BENCHMARK(BM_FollowersAndPropsFrame)->Unit(benchmark::kMicrosecond)->Iterations(600);

// The floor: the agents' path and crowd update alone.
void BM_NavAgentsReplanningFrame(benchmark::State& state) { runFrames(state, false); }
BENCHMARK(BM_NavAgentsReplanningFrame)->Unit(benchmark::kMicrosecond)->Iterations(600);

} // namespace
