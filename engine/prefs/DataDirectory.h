#pragma once

#include <filesystem>
#include <string_view>

namespace engine {

inline constexpr std::string_view kPreferenceFileName = "prefs.sqlite";

// The user's data folder for the game: $XDG_DATA_HOME/ridgeline, else $HOME/.local/share/ridgeline
// (a relative or empty XDG_DATA_HOME is ignored, as the XDG base-directory rules say; without HOME
// the account's home folder is used). Throws std::runtime_error when no home folder can be found.
// The --data-dir option replaces it.
std::filesystem::path defaultDataDirectory();

// Where the game's log is kept: $XDG_STATE_HOME/ridgeline, else $HOME/.local/state/ridgeline (the same
// rules as the data folder). The --data-dir option replaces it too.
std::filesystem::path defaultStateDirectory();

// Where the player's settings file is kept: $XDG_CONFIG_HOME/ridgeline, else $HOME/.config/ridgeline
// (the same rules again). The --data-dir option replaces it as well.
std::filesystem::path defaultConfigDirectory();

// The preference store's file inside a data folder.
std::filesystem::path preferenceFile(const std::filesystem::path& dataDirectory);

} // namespace engine
