// The level scripting's share of a frame: ten armed enemies firing (each re-aiming its gun every
// frame) and two hundred trigger volumes with stay handlers, each with a body inside, beside the
// same bodies and volumes without the scripting (the physics step and its contact reports alone).
#include "bench/AllocationCounter.h"
#include "bench/TempSceneWorld.h"

#include "packages/tween/Tween.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>

namespace {

// Generates a scene of enemies and occupied trigger volumes, then times world steps over it. The
// scripting flag only adds components, the enemy managers and the stay handlers; objects,
// colliders and bodies are the same in both runs, so the difference in time belongs to the scripts
// and what they set off. Apart from the step, the timed loop just counts frames and tracks the
// peak number of live tweens.
constexpr float frameTime = 1.0f / 60.0f;
constexpr int enemies = 10;
constexpr int triggers = 200;

std::string sceneYaml(bool scripting) {
    std::string y = "objects:\n";
    y += "  - name: Managers\n    components:\n";
    // These paths name objects declared further down in the text, so a rename there has to be
    // repeated here.
    y += "      - { type: UIToggleHandler, joyStick: /Ui/Joystick, miniMap: /Ui/MiniMap, touchCanvas: /Ui/Touch }\n";
    y += "  - name: Ui\n    children:\n      - name: Joystick\n      - name: MiniMap\n      - name: Touch\n"
         "      - name: Controls\n      - name: PlayerBar\n        components: [{ type: Image }]\n"
         "      - name: EnemyBar\n        components: [{ type: Image }]\n";
    y += "  - name: Van\n  - name: Blast\n    active: false\n  - name: Waypoint\n    transform: { position: [0, 0, 30] }\n";
    for (int i = 0; i < enemies; ++i) {
        const std::string n = "Enemy" + std::to_string(i);
        y += "  - name: " + n + "\n    transform: { position: [" + std::to_string(i * 5) + ", 0, 30] }\n";
        if (scripting) {
            // Gun and flashes are addressed through the enemy's own name, so each manager drives
            // its own set, while the bars, the blast, the van and the waypoint are shared by all
            // ten.
            y += "    components:\n      - { type: EnemyManager, playerFillbar: /Ui/PlayerBar, playerTotallhealth: 1e9, "
                 "playerCurrenthealth: 1e9, blastEffect: /Blast, PlayerblastEffect: /Blast, maxhealth: 100, currentHealth: 100, "
                 "ShootingControlls: /Ui/Controls, fillBar: /Ui/EnemyBar, Van: /Van, Gun: /" + n + "/Gun, Flash: /" + n +
                 "/Gun/Flash, Flash2: /" + n + "/Gun/Flash2, Waypoints: [/Waypoint], EndPoint: /Waypoint }\n";
        }
        y += "    children:\n      - name: Gun\n        components: [{ type: AudioSource, enabled: false }]\n"
             "        children:\n"
             "          - { name: Flash, components: [{ type: ParticleSystem, playOnAwake: false, rateOverTime: 30, startLifetime: 0.1 }] }\n"
             "          - { name: Flash2, components: [{ type: ParticleSystem, playOnAwake: false, rateOverTime: 30, startLifetime: 0.1 }] }\n";
    }
    for (int i = 0; i < triggers; ++i) {
        // Twenty volumes to a row, 6 apart both ways: volume 47 has column 7 and row 2, so it sits
        // at x 42, z 72. With boxes 4 wide that leaves gaps of 2, and a body touches only its own
        // volume.
        const std::string at = "[" + std::to_string((i % 20) * 6) + ", 0, " + std::to_string((i / 20) * 6 + 60) + "]";
        y += "  - name: Volume" + std::to_string(i) + "\n    transform: { position: " + at + " }\n";
        y += "    components:\n      - { type: BoxCollider, isTrigger: true, size: [4, 4, 4] }\n";
        if (scripting)
            y += "      - { type: TriggerHandler, comparingTag: [Player], isTriggerStay: true, "
                 "triggerStayDetails: { isToEnableObjects: true, objectsToEnable: [/Van] } }\n";
        // Placed at the volume's centre with the tag its handler compares. Being kinematic, the
        // body is not moved by gravity or contacts, so it stays inside for the whole run.
        y += "  - name: Body" + std::to_string(i) + "\n    tag: Player\n    transform: { position: " + at + " }\n";
        y += "    components: [{ type: SphereCollider, radius: 0.5 }, { type: Rigidbody, isKinematic: true }]\n";
    }
    return y;
}

void runFrames(benchmark::State& state, bool scripting) {
    bench::TempSceneWorld w("ridgeline-mission-bench-" + std::to_string(scripting), sceneYaml(scripting));
    if (!w.loaded()) {
        state.SkipWithError("the bench scene did not load");
        return;
    }
    const std::size_t before = bench::allocationCount();
    std::int64_t frames = 0;
    int mostTweens = 0;
    for (auto _ : state) {
        w.world->step(frameTime);
        ++frames;
        // Sampled after every step because a final reading could miss the peak. A peak that rose
        // with the iteration count would mean tweens start faster than they end.
        mostTweens = std::max(mostTweens, packages::Tween::activeCount());
    }
    state.counters["liveTweens(max)"] = mostTweens;
    state.counters["allocs/frame"] =
        benchmark::Counter(static_cast<double>(bench::allocationCount() - before) / static_cast<double>(frames));
}

// Ten enemies firing and re-aiming, 200 stay handlers acting every physics step.
void BM_MissionScriptingFrame(benchmark::State& state) { runFrames(state, true); }
// 1200 steps of a sixtieth make 20 simulated seconds. The floor uses the same count, which keeps
// the per-frame averages comparable.
BENCHMARK(BM_MissionScriptingFrame)->Unit(benchmark::kMicrosecond)->Iterations(1200);

// The floor: the same bodies in the same volumes, the physics step and contacts only.
void BM_MissionPhysicsOnlyFrame(benchmark::State& state) { runFrames(state, false); }
BENCHMARK(BM_MissionPhysicsOnlyFrame)->Unit(benchmark::kMicrosecond)->Iterations(1200);

} // namespace
