#pragma once

#include <cstdint>
#include <span>

#include "engine/data/EnumMember.h"

namespace game {

// How a motion's summed result meets its pivot.
enum class ApplyMode : std::int32_t {
    Override = 0,  // replaces the pivot's local position and rotation
    Add = 1,       // is added to the pivot's current local position and rotation
};

inline std::span<const engine::EnumMember<ApplyMode>> enumMembers(ApplyMode) {
    static constexpr engine::EnumMember<ApplyMode> m[] = {{"Override", ApplyMode::Override}, {"Add", ApplyMode::Add}};
    return m;
}

} // namespace game
