#pragma once

#include "engine/data/EnumMember.h"

#include <span>
#include <string_view>

namespace engine {

// The moments an input action reports: it started (a press began), it was performed (the
// interaction completed, or a value changed), it was cancelled (released, or let go too early
// or too late for its interaction).
enum class InputActionPhase { Started, Performed, Cancelled };

inline std::span<const EnumMember<InputActionPhase>> enumMembers(InputActionPhase) {
    // "Canceled" is accepted as well, as authors coming from other engines spell it.
    static constexpr EnumMember<InputActionPhase> members[] = {{"Started", InputActionPhase::Started},
                                                               {"Performed", InputActionPhase::Performed},
                                                               {"Cancelled", InputActionPhase::Cancelled},
                                                               {"Canceled", InputActionPhase::Cancelled}};
    return members;
}

// "started", "Performed", "cancelled", "canceled" (any case); false for anything else.
bool parseInputActionPhase(std::string_view text, InputActionPhase& out);
const char* inputActionPhaseName(InputActionPhase phase);

} // namespace engine
