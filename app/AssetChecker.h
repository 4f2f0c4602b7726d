#pragma once

#include <filesystem>

namespace app {

// Validates every shipped asset (scenes, templates, data, resources and each asset kind's folder).
// Prints every problem found as FILE:LINE:COLUMN: message; returns the number of problems.
int checkAssets(const std::filesystem::path& assetsFolder);

} // namespace app
