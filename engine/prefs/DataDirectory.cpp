#include "engine/prefs/DataDirectory.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <stdexcept>
#include <vector>

namespace engine {

namespace fs = std::filesystem;

namespace {

fs::path homeDirectory() {
    if (const char* home = std::getenv("HOME"); home && *home) return home;
    // No HOME (a service or a stripped environment): ask the account database.
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
    passwd entry{};
    passwd* found = nullptr;
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_dir &&
        *found->pw_dir)
        return found->pw_dir;
    throw std::runtime_error("No data folder for the game: neither XDG_DATA_HOME nor HOME is set, "
                             "and the account has no home folder");
}

} // namespace

fs::path defaultDataDirectory() {
    if (const char* dataHome = std::getenv("XDG_DATA_HOME"); dataHome && fs::path(dataHome).is_absolute())
        return fs::path(dataHome) / "ridgeline";
    return homeDirectory() / ".local" / "share" / "ridgeline";
}

fs::path preferenceFile(const fs::path& dataDirectory) { return dataDirectory / kPreferenceFileName; }

} // namespace engine
