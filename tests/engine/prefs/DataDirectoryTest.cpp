#include "engine/prefs/DataDirectory.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace {

// Sets (or unsets, for nullopt) an environment variable for one scope.
class ScopedEnv {
public:
    ScopedEnv(const char* name, std::optional<std::string> value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value)
            setenv(name, value->c_str(), 1);
        else
            unsetenv(name);
    }
    ~ScopedEnv() {
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* name_;
    std::optional<std::string> old_;
};

struct DataDirectoryCase {
    const char* name;
    std::optional<std::string> xdgDataHome;
    std::optional<std::string> home;
    std::string expected;
};

void PrintTo(const DataDirectoryCase& c, std::ostream* os) { *os << c.name; }

class PrefsDataDirectory : public ::testing::TestWithParam<DataDirectoryCase> {};

TEST_P(PrefsDataDirectory, FollowsTheXdgRules) {
    ScopedEnv xdg("XDG_DATA_HOME", GetParam().xdgDataHome);
    ScopedEnv home("HOME", GetParam().home);
    EXPECT_EQ(engine::defaultDataDirectory(), std::filesystem::path(GetParam().expected));
}

INSTANTIATE_TEST_SUITE_P(
    Prefs, PrefsDataDirectory,
    ::testing::Values(
        DataDirectoryCase{"XdgDataHomeSet", "/data/user", "/home/ann", "/data/user/ridgeline"},
        DataDirectoryCase{"XdgDataHomeUnset", std::nullopt, "/home/ann", "/home/ann/.local/share/ridgeline"},
        DataDirectoryCase{"XdgDataHomeEmpty", "", "/home/ann", "/home/ann/.local/share/ridgeline"},
        DataDirectoryCase{"XdgDataHomeRelativeIsIgnored", "data", "/home/ann", "/home/ann/.local/share/ridgeline"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PrefsDataDirectory, WithoutHomeFallsBackToTheAccountsHomeFolder) {
    ScopedEnv xdg("XDG_DATA_HOME", std::nullopt);
    ScopedEnv home("HOME", std::nullopt);
    const auto dir = engine::defaultDataDirectory();
    EXPECT_TRUE(dir.is_absolute()) << dir;
    EXPECT_EQ(dir.filename(), "ridgeline");
}

TEST(PrefsDataDirectory, PreferenceFileLivesInTheDataFolder) {
    EXPECT_EQ(engine::preferenceFile("/data/user/ridgeline"), "/data/user/ridgeline/prefs.sqlite");
}

} // namespace
