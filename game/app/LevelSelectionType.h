#pragma once

#include "engine/data/EnumMember.h"

#include <span>

namespace game {

// Which of the level selection's two button layouts is used.
enum class LevelSelectionType : int { SimpleButtons = 0, ScrollViewButtons = 1 };

inline std::span<const engine::EnumMember<LevelSelectionType>> enumMembers(LevelSelectionType) {
    static constexpr engine::EnumMember<LevelSelectionType> m[] = {
        {"SimpleButtons", LevelSelectionType::SimpleButtons}, {"ScrollViewButtons", LevelSelectionType::ScrollViewButtons}};
    return m;
}

} // namespace game
