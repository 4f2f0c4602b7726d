#pragma once

#include "engine/anim/StateCallbackDescription.h"

#include <string>
#include <vector>

namespace engine {

// A named group of states of one layer (sitting poses, idle variants) whose callbacks hear when
// the layer moves into the group from a state outside it, and out of it again; moves between the
// group's own states say nothing to them. A state belongs to at most one group.
struct AnimatorStateGroup {
    std::string name;
    std::vector<int> states; // indices in the layer
    std::vector<StateCallbackDescription> callbacks;
};

} // namespace engine
