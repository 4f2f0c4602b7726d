#pragma once

#include <cstdint>

namespace game {

// How a motion's summed result meets its pivot.
enum class ApplyMode : std::int32_t {
    Override = 0,  // replaces the pivot's local position and rotation
    Add = 1,       // is added to the pivot's current local position and rotation
};

} // namespace game
