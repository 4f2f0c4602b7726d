#pragma once

#include "engine/data/LoadContext.h"
#include "game/settings/PlayerSettings.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace game {

// The player's settings file, settings.yaml: commented, one `key: value` a line, written so a
// player can edit it by hand. Reading never fails: a value that cannot be used, a key the game
// does not know or a file that is not YAML is reported as `file:line:col: ...` and the default
// stays for what it concerned. Writing goes to a temporary file beside it that is then renamed
// over it, so a crash or a full disk never leaves half a file.
class PlayerSettingsFile {
public:
    static constexpr std::string_view fileName = "settings.yaml";

    struct Loaded {
        PlayerSettings settings;
        std::vector<engine::LoadError> problems; // each names file, line and column
    };

    // The settings in `text`; `file` names it in the problems.
    static Loaded parse(std::string_view text, const std::string& file);
    // The settings in `file`; a missing file gives the defaults and no problem.
    static Loaded load(const std::filesystem::path& file);
    // Loads `file` into PlayerSettings::current(), reports each problem as a warning, and saves
    // there from then on.
    static void open(const std::filesystem::path& file);

    // The file's text for `settings`.
    static std::string text(const PlayerSettings& settings);
    // Writes `settings` to `file` (creating its folder); false with the reason in `error`.
    // A link is followed: the file it names is replaced, the link stays.
    static bool write(const PlayerSettings& settings, const std::filesystem::path& file, std::string& error);
};

} // namespace game
