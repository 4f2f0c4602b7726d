/*
 * Fixes the number and the name of each reward reason, and pairs them in a table so a value can be
 * turned into its name.
 */
#pragma once

#include "engine/data/EnumMember.h"

#include <cstdint>
#include <span>

namespace game {

// What a rewarded ad was asked for.
enum class Reward_Type : std::int32_t { Coins = 0, Level_Unlock = 1, Revive = 2, Mode_Unlock = 3 };

// The argument only picks this overload by its type; its value is not read.
inline std::span<const engine::EnumMember<Reward_Type>> enumMembers(Reward_Type) {
    static constexpr engine::EnumMember<Reward_Type> m[] = {{"Coins", Reward_Type::Coins},
                                                            {"Level_Unlock", Reward_Type::Level_Unlock},
                                                            {"Revive", Reward_Type::Revive},
                                                            {"Mode_Unlock", Reward_Type::Mode_Unlock}};
    return m;
}

} // namespace game
