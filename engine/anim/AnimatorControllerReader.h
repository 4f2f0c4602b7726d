#pragma once

#include "engine/data/YamlNode.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class AnimatorController;
class LoadContext;
struct LoadError;

// Reads animation controller assets. The format (assets/controllers/*.yaml):
//
//   parameters:
//     - { name: Speed, type: float, default: 0 }     # float, int, bool or trigger
//     - { name: Jump, type: trigger }
//   layers:
//     - name: Base Layer
//       weight: 1          # optional, 1
//       ik: false          # optional: call onAnimatorIK(layer) every step
//       default: Idle      # optional, the first state
//       states:
//         - name: Idle
//           length: 1      # seconds; clip, speed, speedParameter, loop optional
//           loop: true
//           events: [{ time: 0.5, function: OnStep, int: 1 }]
//           curves: { Alpha IK Hand Left: [[0, 1], [0.5, 0, 0, 0]] }  # rows: time, value[, in, out]
//           properties:    # fields below the animated object (see AnimatedProperty.h)
//             - { path: Arm, field: Transform.localPosition, y: [[0, 0], [0.5, 0.1]] }
//           callbacks: [{ type: RandomBehaviour, parameter: AnimInt, range: 3 }]
//           transitions:
//             - { to: Run, conditions: [{ parameter: Speed, mode: Greater, threshold: 0.1 }], duration: 0.1 }
//       anyState:
//         - { to: Jump, conditions: [{ parameter: Jump, mode: If }] }
//
// Transitions: `to`, `conditions`, `exitTime` (its presence means the transition waits for it),
// `duration` (seconds, or a fraction of the source's length with `fixedDuration: false`),
// `offset` (normalised start of the destination), and for any-state ones `canTransitionToSelf`.
class AnimatorControllerReader {
public:
    // nullptr when anything is wrong; every problem is reported to `ctx` with its place.
    static std::shared_ptr<AnimatorController> read(const YamlNode& root, LoadContext& ctx);
    // From YAML text (tests and tools); problems go to `errors` when given.
    static std::shared_ptr<AnimatorController> fromText(std::string_view yaml, const std::string& fileName,
                                                        std::vector<LoadError>* errors = nullptr);
};

} // namespace engine
