/*
 * Converts phases to and from their names; both spellings of cancelled parse to one phase, which
 * is written back as "Cancelled".
 */
#include "engine/input/InputActionPhase.h"

#include <cctype>

namespace engine {

bool parseInputActionPhase(std::string_view text, InputActionPhase& out) {
    // Only the text is lowered, so the words compared against must be lower case. The size check
    // keeps text[i] in range.
    auto is = [&](std::string_view word) {
        if (text.size() != word.size()) return false;
        for (std::size_t i = 0; i < word.size(); ++i)
            if (std::tolower(static_cast<unsigned char>(text[i])) != word[i]) return false;
        return true;
    };
    // out is written only on a match; on false it keeps the caller's value.
    if (is("started")) out = InputActionPhase::Started;
    else if (is("performed")) out = InputActionPhase::Performed;
    else if (is("cancelled") || is("canceled")) out = InputActionPhase::Cancelled;
    else return false;
    return true;
}

const char* inputActionPhaseName(InputActionPhase phase) {
    switch (phase) {
    case InputActionPhase::Started: return "Started";
    case InputActionPhase::Performed: return "Performed";
    case InputActionPhase::Cancelled: return "Cancelled";
    }
    return "?";
}

} // namespace engine
