#pragma once

#include "engine/anim/NameHash.h"

#include <string_view>

namespace engine {

// What a layer is playing: the state's identifiers and where its playback is. normalizedTime counts
// whole passes in its integer part (1.5 is halfway through the second pass of a looping state; a
// state that does not loop keeps counting past 1 while it holds its last pose).
struct AnimatorStateInfo {
    int nameHash = 0;      // hash of the state's name ("Reload")
    int shortNameHash = 0; // the same
    int fullPathHash = 0;  // hash of "Layer Name.State Name"
    float normalizedTime = 0.0f;
    float length = 0.0f;   // seconds of one pass at speed 1
    float speed = 1.0f;    // the state's authored speed
    float speedMultiplier = 1.0f; // the value of its speed parameter (1 without one)
    bool loop = false;

    // Whether this is the state called `name`, by its own name or as "Layer.State".
    bool isName(std::string_view name) const {
        const int h = animationNameHash(name);
        return nameHash != 0 && (h == shortNameHash || h == fullPathHash);
    }
};

} // namespace engine
