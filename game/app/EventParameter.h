#pragma once

#include "engine/data/EnumMember.h"

#include <span>

namespace game {

// The parameter a counted event is filed under; its member name is the field name in the database.
enum class EventParameter : int { Level = 0, Click = 1, Select = 2, Unlocked = 3 };

inline std::span<const engine::EnumMember<EventParameter>> enumMembers(EventParameter) {
    static constexpr engine::EnumMember<EventParameter> m[] = {{"Level", EventParameter::Level},
                                                               {"Click", EventParameter::Click},
                                                               {"Select", EventParameter::Select},
                                                               {"Unlocked", EventParameter::Unlocked}};
    return m;
}

} // namespace game
