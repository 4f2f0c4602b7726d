#pragma once

#include "engine/data/EnumMember.h"

#include <span>

namespace engine {

// How the desktop front end treats the mouse cursor: free, locked to the window centre and
// hidden (relative mouse motion only), or kept inside the window.
enum class CursorLockMode { None, Locked, Confined };

inline std::span<const EnumMember<CursorLockMode>> enumMembers(CursorLockMode) {
    static constexpr EnumMember<CursorLockMode> members[] = {
        {"None", CursorLockMode::None}, {"Locked", CursorLockMode::Locked}, {"Confined", CursorLockMode::Confined}};
    return members;
}

} // namespace engine
