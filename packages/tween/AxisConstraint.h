#pragma once

#include "engine/data/EnumMember.h"

#include <span>

namespace packages {

// Limits a look-at turn to one axis: the turn changes only that Euler angle of the rotation.
enum class AxisConstraint { None, X, Y, Z };

inline std::span<const engine::EnumMember<AxisConstraint>> enumMembers(AxisConstraint) {
    static constexpr engine::EnumMember<AxisConstraint> m[] = {
        {"None", AxisConstraint::None}, {"X", AxisConstraint::X}, {"Y", AxisConstraint::Y}, {"Z", AxisConstraint::Z}};
    return m;
}

} // namespace packages
