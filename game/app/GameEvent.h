/*
 * Defines the events the game counts and a table that pairs each one with its name as text. Code
 * that handles enums generically reaches the table through enumMembers, so an event can be turned
 * into its database name without a switch.
 */
#pragma once

#include "engine/data/EnumMember.h"

#include <span>

namespace game {

// The counted gameplay events; each member's name is its collection name in the database.
enum class GameEvent : int {
    // The numbers are written out, so a new event added at the end leaves the existing values as
    // they are.
    ModeSelect = 0,
    LevelSelect = 1,
    LevelComplete = 2,
    LevelFail = 3,
    RewardAdShowBtn = 4,
    RewardAdShowSuccess = 5,
    RetryBtn = 6,
    NextBtn = 7,
    HomeBtn = 8,
    Cross_Promotion_AD_Clicked = 9,
    No_Internet_Opened = 10,
    No_Internet_Closed = 11,
    Cross_Promo_Inters_Clicked = 12,
    CP_Box_Banner_Clicked = 13,
    CP_Custom_Std_Banner_Clicked = 14,
    LevelDraw = 15,
    CharacterUnlock = 16,
    CharacterClaim = 17,
};

// The argument's value is ignored; its type alone selects this overload.
inline std::span<const engine::EnumMember<GameEvent>> enumMembers(GameEvent) {
    // Static storage keeps the table alive after the return, which the returned span depends on. A
    // new event needs a row here too, as nothing derives the rows from the enum.
    static constexpr engine::EnumMember<GameEvent> m[] = {
        {"ModeSelect", GameEvent::ModeSelect},
        {"LevelSelect", GameEvent::LevelSelect},
        {"LevelComplete", GameEvent::LevelComplete},
        {"LevelFail", GameEvent::LevelFail},
        {"RewardAdShowBtn", GameEvent::RewardAdShowBtn},
        {"RewardAdShowSuccess", GameEvent::RewardAdShowSuccess},
        {"RetryBtn", GameEvent::RetryBtn},
        {"NextBtn", GameEvent::NextBtn},
        {"HomeBtn", GameEvent::HomeBtn},
        {"Cross_Promotion_AD_Clicked", GameEvent::Cross_Promotion_AD_Clicked},
        {"No_Internet_Opened", GameEvent::No_Internet_Opened},
        {"No_Internet_Closed", GameEvent::No_Internet_Closed},
        {"Cross_Promo_Inters_Clicked", GameEvent::Cross_Promo_Inters_Clicked},
        {"CP_Box_Banner_Clicked", GameEvent::CP_Box_Banner_Clicked},
        {"CP_Custom_Std_Banner_Clicked", GameEvent::CP_Custom_Std_Banner_Clicked},
        {"LevelDraw", GameEvent::LevelDraw},
        {"CharacterUnlock", GameEvent::CharacterUnlock},
        {"CharacterClaim", GameEvent::CharacterClaim},
    };
    return m;
}

} // namespace game
