#pragma once

#include "app/Options.h"

#include <cstdio>
#include <optional>
#include <string>

namespace app {

// A day as the counters' documents name it ("07-Mar-25"), or as --since may give it
// ("2025-03-07", "07-Mar-25" or "today"): year * 10000 + month * 100 + day, or nullopt.
std::optional<int> parseCounterDay(const std::string& text);

// --stats: the analytics counters of whichever store is configured, one line per day and event
// ("07-Mar-25 LevelComplete 2 (Level 3: 1, Level 4: 1)"), the days in order, from `since` on
// when given. Returns the exit code (2 with a message on `err` when the store cannot be read).
int printStats(const Options& options, std::FILE* out, std::FILE* err);

} // namespace app
