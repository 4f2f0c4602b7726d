#pragma once

#include "engine/data/EnumMember.h"

#include <span>

namespace engine {

// How a transition condition tests its parameter. If/IfNot test bools and triggers (a trigger only
// with If); Greater/Less test floats and ints; Equals/NotEqual test ints.
enum class AnimatorConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

inline std::span<const EnumMember<AnimatorConditionMode>> enumMembers(AnimatorConditionMode) {
    static constexpr EnumMember<AnimatorConditionMode> m[] = {
        {"If", AnimatorConditionMode::If},         {"IfNot", AnimatorConditionMode::IfNot},
        {"Greater", AnimatorConditionMode::Greater}, {"Less", AnimatorConditionMode::Less},
        {"Equals", AnimatorConditionMode::Equals}, {"NotEqual", AnimatorConditionMode::NotEqual}};
    return m;
}

} // namespace engine
