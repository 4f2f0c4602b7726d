#pragma once

#include "engine/anim/AnimatedProperty.h"
#include "engine/anim/AnimationEvent.h"
#include "engine/core/Object.h"

#include "engine/data/YamlNode.h"

#include <memory>
#include <vector>

namespace engine {

class LoadContext;

// A clip for the legacy clip player (assets/clips/*.yaml): its length, whether it loops, the
// events it sends and the fields it animates (see AnimatedProperty.h). Its name is the file's name
// unless the asset gives one.
//
//   name: TargetDown      # optional
//   length: 0.5
//   loop: false
//   events: [{ time: 0.5, function: onAnimComplete }]
//   properties: [{ path: Board, field: Transform.localEulerAngles, x: [[0, 0], [0.5, 90]] }]
class AnimationClip : public Object {
public:
    float length = 1.0f; // seconds
    bool loop = false;
    std::vector<AnimationEvent> events; // sorted by time
    std::vector<AnimatedProperty> properties;

    // nullptr when anything is wrong; problems are reported to `ctx`.
    static std::shared_ptr<AnimationClip> read(const YamlNode& root, LoadContext& ctx);
};

} // namespace engine
