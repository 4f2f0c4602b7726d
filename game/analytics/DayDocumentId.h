#pragma once

#include <ctime>
#include <string>

namespace game {

// The day's document id of a moment in the device's local time and time zone, in the en-US
// form "dd-MMM-yy": the 7th of March 2025 is 07-Mar-25.
std::string dayDocumentId(std::time_t moment);

} // namespace game
