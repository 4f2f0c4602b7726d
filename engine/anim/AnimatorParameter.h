#pragma once

#include "engine/anim/AnimatorParameterType.h"

#include <string>

namespace engine {

// One parameter of a controller, with the value an animator starts with.
struct AnimatorParameter {
    std::string name;
    int hash = 0;
    AnimatorParameterType type = AnimatorParameterType::Float;
    float defaultFloat = 0.0f;
    int defaultInt = 0;
    bool defaultBool = false; // bools; triggers always start cleared
};

} // namespace engine
