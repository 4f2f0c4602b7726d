#pragma once

#include "engine/data/EnumMember.h"

#include <span>

namespace engine {

// The kinds of controller parameters. A trigger is a bool that a transition clears when it uses it.
enum class AnimatorParameterType { Float, Int, Bool, Trigger };

inline std::span<const EnumMember<AnimatorParameterType>> enumMembers(AnimatorParameterType) {
    static constexpr EnumMember<AnimatorParameterType> m[] = {{"float", AnimatorParameterType::Float},
                                                              {"int", AnimatorParameterType::Int},
                                                              {"bool", AnimatorParameterType::Bool},
                                                              {"trigger", AnimatorParameterType::Trigger}};
    return m;
}

const char* animatorParameterTypeName(AnimatorParameterType type);

} // namespace engine
