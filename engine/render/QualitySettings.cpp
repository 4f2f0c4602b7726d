/*
 * Holds one process-wide quality level and the names that go with it. Setting by number clamps to
 * the range and warns, while setting by name accepts exact matches only. The registered reset puts
 * both static values back to their defaults.
 */
#include "engine/render/QualitySettings.h"

#include "engine/core/ResetRegistry.h"
#include "engine/log/Console.h"

#include <string>

namespace engine {

const std::array<std::string_view, QualitySettings::levelCount>& QualitySettings::names() {
    static constexpr std::array<std::string_view, levelCount> n = {"Very Low", "Low",       "Medium",
                                                                  "High",     "Very High", "Ultra"};
    return n;
}

std::string_view QualitySettings::levelName(int level) {
    // An index outside 0 to 5 gives an empty view instead of reading past the array.
    return level >= 0 && level < levelCount ? names()[level] : std::string_view{};
}

void QualitySettings::setQualityLevel(int level, bool applyExpensiveChanges) {
    (void)applyExpensiveChanges; // every change is cheap here
    if (level < 0 || level >= levelCount) {
        // Level 9 becomes 5 and level -2 becomes 0; the original number is kept until the warning
        // has been built.
        const int clamped = level < 0 ? 0 : levelCount - 1;
        Console::warning("Quality level " + std::to_string(level) + " does not exist (0 to " +
                         std::to_string(levelCount - 1) + "); using " + std::to_string(clamped));
        level = clamped;
    }
    level_ = level;
}

bool QualitySettings::setQualityLevelByName(std::string_view name) {
    for (int i = 0; i < levelCount; ++i)
        if (names()[i] == name) {
            level_ = i;
            return true;
        }
    // The level set earlier stays in force when no name matches.
    Console::error("No quality level is named '" + std::string(name) + "'");
    return false;
}

void QualitySettings::registerReset() {
    ResetRegistry::add([] {
        level_ = defaultLevel;
        shadowsAllowed_ = true;
    });
}

} // namespace engine
