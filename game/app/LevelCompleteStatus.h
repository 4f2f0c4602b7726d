#pragma once

#include "engine/data/EnumMember.h"

#include <span>

namespace game {

// The outcome of the last level end.
enum class LevelCompleteStatus : int { Successful = 0, Fail = 1 };

inline std::span<const engine::EnumMember<LevelCompleteStatus>> enumMembers(LevelCompleteStatus) {
    static constexpr engine::EnumMember<LevelCompleteStatus> m[] = {{"Successful", LevelCompleteStatus::Successful},
                                                                    {"Fail", LevelCompleteStatus::Fail}};
    return m;
}

// The outcome of the last level end, kept in memory across the scene change (never stored): the game
// manager writes it, the result screen reads it. Successful when the process starts.
struct LevelOutcome {
    static inline LevelCompleteStatus last = LevelCompleteStatus::Successful;
};

} // namespace game
