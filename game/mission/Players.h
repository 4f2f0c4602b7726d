#pragma once

#include "engine/data/EnumMember.h"

#include <span>

namespace game {

// Which player rig a level uses.
enum class Players : int {
    FirstPersonPlayer = 0, // the first-person character
    Shooter = 1,           // no rig is assigned: the authored CurrentPlayer stays
    Hummer = 2,            // the jeep, with the vehicle camera and touch canvas
};

inline std::span<const engine::EnumMember<Players>> enumMembers(Players) {
    static constexpr engine::EnumMember<Players> m[] = {{"FirstPersonPlayer", Players::FirstPersonPlayer},
                                                        {"Shooter", Players::Shooter},
                                                        {"Hummer", Players::Hummer}};
    return m;
}

} // namespace game
