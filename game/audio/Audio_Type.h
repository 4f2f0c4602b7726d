/*
 * Numbers the kinds of sound effect and pairs each number with its name for the engine's field
 * descriptions. The enum and the table are kept in step by hand.
 */
#pragma once

#include "engine/data/FieldTypes.h"

#include <span>

namespace game {

// What a scripted sound effect is; the level's sound catalogue files its clips under these.
enum class Audio_Type : int {
    // The default type of a catalogue entry; a lookup compares it like any other value.
    None = 0,
    Typing = 1,
    Scream = 2,
    DoorCloseSound = 3,
    DoorOpenSound = 4,
    Hammer_Break = 5,
    Pick_Up = 6,
    Multi_Media_Btn = 7,
    Flashlight_Click = 8,
    Key_Unlock = 9,
    Freezing = 10,
};

// The unnamed parameter only selects this overload by type; its value is not used. A new
// enumerator needs its own row here.
inline std::span<const engine::EnumMember<Audio_Type>> enumMembers(Audio_Type) {
    // Static storage keeps the returned span valid after the function ends.
    static constexpr engine::EnumMember<Audio_Type> m[] = {
        {"None", Audio_Type::None},
        {"Typing", Audio_Type::Typing},
        {"Scream", Audio_Type::Scream},
        {"DoorCloseSound", Audio_Type::DoorCloseSound},
        {"DoorOpenSound", Audio_Type::DoorOpenSound},
        {"Hammer_Break", Audio_Type::Hammer_Break},
        {"Pick_Up", Audio_Type::Pick_Up},
        {"Multi_Media_Btn", Audio_Type::Multi_Media_Btn},
        {"Flashlight_Click", Audio_Type::Flashlight_Click},
        {"Key_Unlock", Audio_Type::Key_Unlock},
        {"Freezing", Audio_Type::Freezing}};
    return m;
}

} // namespace game
