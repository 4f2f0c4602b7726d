/*
 * Builds per-user folder paths from the environment without creating or caching anything, so each
 * call reads the variables afresh. The home folder is looked up only when the XDG variable is
 * unusable, so a missing home throws only then.
 */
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
    // sysconf gives -1 when it has no size to suggest, hence the 16384-byte fallback.
    std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
    passwd entry{};
    passwd* found = nullptr;
    // A user without an account entry yields 0 with `found` null, so both are tested. pw_dir
    // points into `buffer`; returning copies it into a path first.
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_dir &&
        *found->pw_dir)
        return found->pw_dir;
    throw std::runtime_error("No data folder for the game: neither XDG_DATA_HOME nor HOME is set, "
                             "and the account has no home folder");
}

// $VARIABLE/ridgeline when VARIABLE holds an absolute path, else ~/FALLBACK/ridgeline.
fs::path baseDirectory(const char* variable, const char* fallback) {
    // An empty value makes a path that is not absolute, so it falls through like an unset one.
    if (const char* base = std::getenv(variable); base && fs::path(base).is_absolute()) return fs::path(base) / "ridgeline";
    return homeDirectory() / fallback / "ridgeline";
}

} // namespace

fs::path defaultDataDirectory() { return baseDirectory("XDG_DATA_HOME", ".local/share"); }

fs::path defaultStateDirectory() { return baseDirectory("XDG_STATE_HOME", ".local/state"); }

fs::path defaultConfigDirectory() { return baseDirectory("XDG_CONFIG_HOME", ".config"); }

// An empty folder gives the bare file name, relative to the working directory.
fs::path preferenceFile(const fs::path& dataDirectory) { return dataDirectory / kPreferenceFileName; }

} // namespace engine
