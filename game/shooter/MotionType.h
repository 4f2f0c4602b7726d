#pragma once

#include <cstdint>
#include <span>

#include "engine/data/EnumMember.h"

namespace game {

// Which pivot a motion moves.
enum class MotionType : std::int32_t {
    Camera = 0,  // the view camera's pivot
    Item = 1,    // the pivot that carries the arms and the weapon
};

inline std::span<const engine::EnumMember<MotionType>> enumMembers(MotionType) {
    static constexpr engine::EnumMember<MotionType> m[] = {{"Camera", MotionType::Camera}, {"Item", MotionType::Item}};
    return m;
}

} // namespace game
