#pragma once

#include "engine/data/EnumMember.h"

#include <span>

namespace engine {

// The hand and foot goals of an animated body that the inverse-kinematics pass may pin.
enum class AvatarIKGoal { LeftFoot = 0, RightFoot = 1, LeftHand = 2, RightHand = 3 };

inline std::span<const EnumMember<AvatarIKGoal>> enumMembers(AvatarIKGoal) {
    static constexpr EnumMember<AvatarIKGoal> m[] = {{"LeftFoot", AvatarIKGoal::LeftFoot},
                                                     {"RightFoot", AvatarIKGoal::RightFoot},
                                                     {"LeftHand", AvatarIKGoal::LeftHand},
                                                     {"RightHand", AvatarIKGoal::RightHand}};
    return m;
}

} // namespace engine
