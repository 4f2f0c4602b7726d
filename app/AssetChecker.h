#pragma once

#include <filesystem>
#include <string>

namespace app {

// Validates every shipped asset (scenes, templates, data, resources and each asset kind's folder).
// Prints every problem found as FILE:LINE:COLUMN: message; returns the number of problems.
int checkAssets(const std::filesystem::path& assetsFolder);
// Why `assetsFolder` cannot be an asset folder ("no such folder", "not a folder", "empty: no scenes/
// folder"), or "" when it can.
std::string assetFolderProblem(const std::filesystem::path& assetsFolder);

} // namespace app
