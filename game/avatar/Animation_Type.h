#pragma once

#include "engine/data/FieldTypes.h"

#include <span>

namespace game {

// The animation a sequence step plays; the avatar controllers' "AnimInt" takes its number. The
// authored controllers use further numbers for their own animations.
enum class Animation_Type : int { None = 0, Walking = 1 };

inline std::span<const engine::EnumMember<Animation_Type>> enumMembers(Animation_Type) {
    static constexpr engine::EnumMember<Animation_Type> m[] = {{"None", Animation_Type::None},
                                                               {"Walking", Animation_Type::Walking}};
    return m;
}

} // namespace game
