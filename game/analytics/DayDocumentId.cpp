/*
 * Turns a moment into a day key that is the same for all moments of one local day.
 */
#include "game/analytics/DayDocumentId.h"

#include <cstdio>

namespace game {

std::string dayDocumentId(std::time_t moment) {
    static constexpr const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                              "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    std::tm local{};
    localtime_r(&moment, &local);
    char text[16];
    // tm_year counts from 1900, so 125 means 2025 and % 100 leaves 25.
    std::snprintf(text, sizeof text, "%02d-%s-%02d", local.tm_mday, kMonths[local.tm_mon % 12], (local.tm_year + 1900) % 100);
    return text;
}

} // namespace game
