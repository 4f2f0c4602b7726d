#pragma once

#include "engine/anim/AnimatedProperty.h"
#include "engine/anim/AnimationEvent.h"
#include "engine/anim/AnimatorTransition.h"
#include "engine/anim/ParameterCurve.h"
#include "engine/anim/StateCallbackDescription.h"

#include <string>
#include <vector>

namespace engine {

// One state of a controller layer: a clip of `length` seconds played at `speed` (times the float
// parameter `speedParameter` when there is one), looping or holding its end, with the events it
// sends, the parameters and fields it drives, its callbacks and the transitions that leave it.
struct AnimatorState {
    std::string name;
    std::string clip; // the name of the clip it plays (the state's own name unless authored)
    int nameHash = 0;
    int fullPathHash = 0;
    float length = 1.0f;
    float speed = 1.0f;
    int speedParameter = -1;
    bool loop = false;
    std::vector<AnimationEvent> events; // sorted by time
    std::vector<ParameterCurve> curves;
    std::vector<AnimatedProperty> properties; // fields below the animated object
    std::vector<StateCallbackDescription> callbacks;
    std::vector<AnimatorTransition> transitions; // tried in order; the first that holds is taken
    int group = -1; // the layer's group it belongs to, or -1
};

} // namespace engine
