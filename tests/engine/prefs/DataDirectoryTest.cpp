/*
 * Checks where the game keeps its data, state and config folders, given an XDG variable and HOME.
 * Each table row sets both variables through ScopedEnv, calls the function that belongs to the
 * row's variable and compares the whole path; the destructors then restore the environment, so
 * rows do not influence each other. Two plain tests cover a missing HOME and the name of the
 * preference file.
 */
#include "engine/prefs/DataDirectory.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace {

// Sets (or unsets, for nullopt) an environment variable for one scope.
class ScopedEnv {
public:
    // The old value is copied into old_ before anything is changed, because the pointer from
    // getenv may not survive the setenv or unsetenv that follows.
    ScopedEnv(const char* name, std::optional<std::string> value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value)
            setenv(name, value->c_str(), 1);
        else
            unsetenv(name);
    }
    // An empty old_ means the variable did not exist, so it is removed again; setting it to ""
    // would leave a different state behind.
    ~ScopedEnv() {
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }
    // A copy would restore the variable a second time, possibly after someone else had changed it.
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    // Not a copy, so the name has to outlive the object; the callers here pass string literals.
    const char* name_;
    std::optional<std::string> old_;
};

// The data folder (XDG_DATA_HOME), the log's state folder (XDG_STATE_HOME) and the settings' config
// folder (XDG_CONFIG_HOME) follow the same rules.
struct DataDirectoryCase {
    const char* name;
    const char* variable;
    // The value for whichever variable the row names, so the XDG_STATE_HOME and XDG_CONFIG_HOME
    // rows use it too. nullopt unsets the variable, which is a different case from "".
    std::optional<std::string> xdgDataHome;
    std::optional<std::string> home;
    std::string expected;
};

// GoogleTest finds this by argument type and prints the case name instead of the raw bytes of the
// struct.
void PrintTo(const DataDirectoryCase& c, std::ostream* os) { *os << c.name; }

class PrefsDataDirectory : public ::testing::TestWithParam<DataDirectoryCase> {};

TEST_P(PrefsDataDirectory, FollowsTheXdgRules) {
    // Held as a std::string so that == below compares text and not pointers.
    const std::string variable = GetParam().variable;
    ScopedEnv xdg(GetParam().variable, GetParam().xdgDataHome);
    ScopedEnv home("HOME", GetParam().home);
    const auto found = variable == "XDG_STATE_HOME"    ? engine::defaultStateDirectory()
                       : variable == "XDG_CONFIG_HOME" ? engine::defaultConfigDirectory()
                                                       : engine::defaultDataDirectory();
    EXPECT_EQ(found, std::filesystem::path(GetParam().expected));
}

// An absolute value is used with "/ridgeline" added; an unset, empty or relative one gives the
// default under HOME, so "data" with /home/ann yields /home/ann/.local/share/ridgeline.
INSTANTIATE_TEST_SUITE_P(
    Prefs, PrefsDataDirectory,
    ::testing::Values(
        DataDirectoryCase{"XdgDataHomeSet", "XDG_DATA_HOME", "/data/user", "/home/ann", "/data/user/ridgeline"},
        DataDirectoryCase{"XdgDataHomeUnset", "XDG_DATA_HOME", std::nullopt, "/home/ann", "/home/ann/.local/share/ridgeline"},
        DataDirectoryCase{"XdgDataHomeEmpty", "XDG_DATA_HOME", "", "/home/ann", "/home/ann/.local/share/ridgeline"},
        DataDirectoryCase{"XdgDataHomeRelativeIsIgnored", "XDG_DATA_HOME", "data", "/home/ann",
                          "/home/ann/.local/share/ridgeline"},
        DataDirectoryCase{"XdgStateHomeSet", "XDG_STATE_HOME", "/state/user", "/home/ann", "/state/user/ridgeline"},
        DataDirectoryCase{"XdgStateHomeUnset", "XDG_STATE_HOME", std::nullopt, "/home/ann",
                          "/home/ann/.local/state/ridgeline"},
        DataDirectoryCase{"XdgStateHomeRelativeIsIgnored", "XDG_STATE_HOME", "state", "/home/ann",
                          "/home/ann/.local/state/ridgeline"},
        DataDirectoryCase{"XdgConfigHomeSet", "XDG_CONFIG_HOME", "/config/user", "/home/ann", "/config/user/ridgeline"},
        DataDirectoryCase{"XdgConfigHomeUnset", "XDG_CONFIG_HOME", std::nullopt, "/home/ann", "/home/ann/.config/ridgeline"},
        DataDirectoryCase{"XdgConfigHomeRelativeIsIgnored", "XDG_CONFIG_HOME", "config", "/home/ann",
                          "/home/ann/.config/ridgeline"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PrefsDataDirectory, WithoutHomeFallsBackToTheAccountsHomeFolder) {
    ScopedEnv xdg("XDG_DATA_HOME", std::nullopt);
    ScopedEnv home("HOME", std::nullopt);
    const auto dir = engine::defaultDataDirectory();
    // The account's home folder differs between machines, so only the parts that hold everywhere
    // are checked.
    EXPECT_TRUE(dir.is_absolute()) << dir;
    EXPECT_EQ(dir.filename(), "ridgeline");
}

TEST(PrefsDataDirectory, PreferenceFileLivesInTheDataFolder) {
    EXPECT_EQ(engine::preferenceFile("/data/user/ridgeline"), "/data/user/ridgeline/prefs.sqlite");
}

} // namespace
