#pragma once

#include "engine/data/LoadContext.h"

#include <filesystem>
#include <vector>

namespace app {

// Proves every numbered level of the shipped gameplay scene can be played to its end: each level
// is started as the level selection starts it and its objective confirmed; then, on a navigation
// surface built from the level ground, the terrain and everything standing on them around the
// start, the start pose must lie on the surface and every objective target (each trigger the
// level has switched on near its start, outside the player's rig) must be reached from it by a
// path. The walkers are the rig's: a person on foot, the jeep's width in a jeep level.
//
// Returns one problem per level and target, in scenes/GamePlay.yaml ("level 3: target
// '/Level3Signal/Lookout' (x, y, z) cannot be reached from the start ..."); none when all hold.
std::vector<engine::LoadError> checkLevelReachability(const std::filesystem::path& assetsFolder);

} // namespace app
