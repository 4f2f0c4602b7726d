#pragma once

#include <cstdint>

namespace game {

// Which pivot a motion moves.
enum class MotionType : std::int32_t {
    Camera = 0,  // the view camera's pivot
    Item = 1,    // the pivot that carries the arms and the weapon
};

} // namespace game
