/*
 * Checks how a player's settings are read from YAML, written back, stepped through on the settings
 * screen and applied to the running game. Reading gives usable settings together with a list of
 * problems, so one mistake costs its own setting and not the others, while text that cannot be
 * read as a map leaves the defaults in force. Writing goes through a temporary file beside the
 * target, and the tests look at what remains on disk after success and after failure. Applying
 * changes state shared by the whole process, which the last test puts back.
 */
#include "support/TempDirectory.h"

#include "engine/audio/AudioBus.h"
#include "engine/platform/Platform.h"
#include "game/settings/PlayerSettings.h"
#include "game/settings/PlayerSettingsFile.h"
#include "packages/ads_sdk/AdsSdk.h"

#include <gmock/gmock.h>

#include <fstream>
#include <sys/stat.h>

using game::PlayerSettings;
using game::PlayerSettingsFile;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

namespace {

// Turns the problems into plain text in their reported order, so a test can compare position,
// wording and order at once.
std::vector<std::string> problemsOf(const PlayerSettingsFile::Loaded& loaded) {
    std::vector<std::string> out;
    for (const auto& p : loaded.problems) out.push_back(p.text());
    return out;
}

// Binary mode keeps line endings as they are on disk. A file that cannot be opened gives an empty
// string.
std::string bytesOf(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

struct FileCase {
    const char* name;
    const char* text;
    std::vector<std::string> problems;     // each as file:line:col: message
    std::function<void(PlayerSettings&)> expect; // what the defaults become
};

// GoogleTest finds this by name and uses it to print the parameter; without it a failure would
// show the struct's raw bytes.
void PrintTo(const FileCase& c, std::ostream* os) { *os << c.name; }

class PlayerSettingsFileCases : public ::testing::TestWithParam<FileCase> {};

// A bad value keeps its setting's default and names where it is; the other settings still read.
TEST_P(PlayerSettingsFileCases, ReadsWhatItCanAndNamesTheRest) {
    const FileCase& c = GetParam();
    // The second argument is just the name that appears in the messages; the text itself comes
    // from the case.
    const auto loaded = PlayerSettingsFile::parse(c.text, "settings.yaml");
    EXPECT_THAT(problemsOf(loaded), ElementsAreArray(c.problems));
    PlayerSettings expected;
    // A case without a function expects the plain defaults.
    if (c.expect) c.expect(expected);
    // The settings are compared as a whole, so a value changed by accident fails too. On failure
    // the settings are printed as the text the game would write.
    EXPECT_TRUE(loaded.settings == expected) << PlayerSettingsFile::text(loaded.settings);
}

// Positions count from 1 and point at the value for a bad value: in "masterVolume: loud" the value
// starts at column 15. For an unknown or repeated key they point at the key. A repeated key
// rejects the whole text, so even the first masterVolume of 0.5 is dropped.
INSTANTIATE_TEST_SUITE_P(
    Settings, PlayerSettingsFileCases,
    ::testing::Values(
        FileCase{"Empty", "", {}, nullptr},
        FileCase{"OnlyComments", "# nothing yet\n", {}, nullptr},
        FileCase{"Valid",
                 "masterVolume: 0.5\nmusicVolume: 0\neffectsVolume: 1\nmouseSensitivity: 2.5\ninvertY: true\n"
                 "fieldOfView: 90\nfullscreen: yes\nresolution: 1920x1080\nvsync: false\nframeCap: 144\n"
                 "adsOverlays: false\npauseOnFocusLoss: false\n"
                 "keyboard:\n  Jump: K\n  \"Move/up\": UpArrow\n  Fire: Mouse1\ngamepad: {Jump: GamepadNorth}\n",
                 {},
                 [](PlayerSettings& s) {
                     // The text also gives effectsVolume as 1, which is not set here because it
                     // equals the default.
                     s.masterVolume = 0.5f, s.musicVolume = 0, s.mouseSensitivity = 2.5f, s.invertY = true;
                     // The text says `fullscreen: yes`, so that spelling has to read as true.
                     s.fieldOfView = 90, s.fullscreen = true, s.width = 1920, s.height = 1080, s.vsync = false;
                     s.frameCap = 144, s.adsOverlays = false, s.pauseOnFocusLoss = false;
                     // Bindings are expected in the order they were read, keyboard before gamepad.
                     s.bindings = {{engine::BindingDevice::Keyboard, "Jump", engine::Key::K},
                                   {engine::BindingDevice::Keyboard, "Move/up", engine::Key::UpArrow},
                                   {engine::BindingDevice::Keyboard, "Fire", engine::Key::Mouse1},
                                   {engine::BindingDevice::Gamepad, "Jump", engine::Key::GamepadNorth}};
                 }},
        FileCase{"BadValues",
                 "masterVolume: loud\nmusicVolume: 1.5\nmouseSensitivity: 0\ninvertY: maybe\nfieldOfView: [90]\n"
                 "resolution: 100x100\nframeCap: 5\neffectsVolume: 0.25\n",
                 {"settings.yaml:1:15: masterVolume: expected a number from 0 to 1, found \"loud\"; the default 1 is kept",
                  "settings.yaml:2:14: musicVolume: expected a number from 0 to 1, found \"1.5\"; the default 0.8 is kept",
                  "settings.yaml:3:19: mouseSensitivity: expected a number from 0.1 to 5, found \"0\"; the default 1 is kept",
                  "settings.yaml:4:10: invertY: expected true or false, found \"maybe\"; the default false is kept",
                  "settings.yaml:5:14: fieldOfView: expected a number from 50 to 110, found a list; the default 70 is kept",
                  "settings.yaml:6:13: resolution: expected WIDTHxHEIGHT, from 320x240 to 16384x16384 (1920x1080), found "
                  "\"100x100\"; the default 1280x720 is kept",
                  "settings.yaml:7:11: frameCap: expected 0, or a whole number from 15 to 1000, found \"5\"; the default 0 "
                  "is kept"},
                 [](PlayerSettings& s) { s.effectsVolume = 0.25f; }},
        FileCase{"UnknownKeyIsAWarningAndTheRestReads",
                 "volume: 3\nmasterVolume: 0.3\n",
                 {"settings.yaml:1:1: unknown setting \"volume\" (ignored)"},
                 [](PlayerSettings& s) { s.masterVolume = 0.3f; }},
        FileCase{"BadBindings",
                 "keyboard:\n  Jump: GamepadSouth\n  Fire: Nope\n  Run: K\n  Crouch: K\ngamepad: [GamepadSouth]\n",
                 {"settings.yaml:2:9: keyboard: Jump: expected a key or mouse button (Space, LeftShift, Mouse0), found "
                  "\"GamepadSouth\"; the game's own binding is kept",
                  "settings.yaml:3:9: keyboard: Fire: expected a key or mouse button (Space, LeftShift, Mouse0), found "
                  "\"Nope\"; the game's own binding is kept",
                  "settings.yaml:5:11: keyboard: Crouch: K is already given to Run; the game's own binding is kept",
                  "settings.yaml:6:10: gamepad: expected `action: key` lines, found a list; the game's own bindings are kept"},
                 [](PlayerSettings& s) { s.bindings = {{engine::BindingDevice::Keyboard, "Run", engine::Key::K}}; }},
        FileCase{"NotAMap", "- masterVolume\n",
                 {"settings.yaml:1:1: expected settings as `key: value` lines, found a list (every setting keeps its default)"},
                 nullptr},
        FileCase{"NotYaml", "masterVolume: [0.5\n",
                 {"settings.yaml:2:1: YAML syntax: did not find expected ',' or ']' while parsing a flow sequence (every setting keeps its default)"}, nullptr},
        FileCase{"KeyWrittenTwice", "masterVolume: 0.5\nmasterVolume: 0.6\n",
                 {"settings.yaml:2:1: duplicate key 'masterVolume' (every setting keeps its default)"},
                 nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PlayerSettingsFile, AMissingFileGivesTheDefaultsAndNoProblem) {
    TempDirectory dir;
    // Neither the file nor its folder exists, as on a first start; that is not a mistake to
    // report.
    const auto loaded = PlayerSettingsFile::load(dir / "nothing" / "settings.yaml");
    EXPECT_THAT(problemsOf(loaded), IsEmpty());
    EXPECT_TRUE(loaded.settings == PlayerSettings{});
}

// What the game writes reads back as it was, comments and all, and names the file in problems.
TEST(PlayerSettingsFile, WritesACommentedFileThatReadsBackTheSame) {
    TempDirectory dir;
    PlayerSettings s;
    s.masterVolume = 0.7f, s.invertY = true, s.width = 1600, s.height = 900, s.frameCap = 60;
    // These names need care in YAML: a space, quotes, a backslash, a tab and a slash must come
    // back unchanged.
    s.bindings = {{engine::BindingDevice::Keyboard, "Inventory Next", engine::Key::Q},
                  {engine::BindingDevice::Keyboard, "odd \"name\" \\ \t", engine::Key::Mouse3},
                  {engine::BindingDevice::Gamepad, "Move/up", engine::Key::GamepadDpadUp}};
    // Neither folder exists yet, so write() has to create both.
    const auto file = dir / "config" / "ridgeline" / "settings.yaml";
    std::string error;
    ASSERT_TRUE(PlayerSettingsFile::write(s, file, error)) << error;
    const std::string text = bytesOf(file);
    EXPECT_NE(text.find("# Volumes from 0 (silent) to 1 (full)"), std::string::npos) << text;
    EXPECT_NE(text.find("\nresolution: 1600x900\n"), std::string::npos) << text;
    const auto loaded = PlayerSettingsFile::load(file);
    EXPECT_THAT(problemsOf(loaded), IsEmpty());
    EXPECT_TRUE(loaded.settings == s) << text;
    // Nothing but the file itself is left in its folder.
    std::vector<std::string> files;
    // A temporary file left over from writing would show up in this list.
    for (const auto& e : std::filesystem::directory_iterator(file.parent_path())) files.push_back(e.path().filename());
    EXPECT_THAT(files, ElementsAre("settings.yaml"));

    // A player's mistake is named by the file's own path, line and column.
    const std::size_t at = text.find("\nfieldOfView: 70\n");
    ASSERT_NE(at, std::string::npos);
    // The searched text is 17 characters long, newlines included, so at + 17 continues right after
    // it. The unnamed stream closes at the end of the statement, so the new text is on disk before
    // the file is loaded.
    std::ofstream(file, std::ios::trunc) << text.substr(0, at) << "\nfieldOfView: wide\n" << text.substr(at + 17);
    const auto line = std::count(text.begin(), text.begin() + static_cast<long>(at) + 1, '\n') + 1;
    EXPECT_THAT(problemsOf(PlayerSettingsFile::load(file)),
                ElementsAre(file.string() + ":" + std::to_string(line) +
                            ":14: fieldOfView: expected a number from 50 to 110, found \"wide\"; the default 70 is kept"));
}

// A settings file linked from elsewhere is written where it lives; the link stays a link.
TEST(PlayerSettingsFile, ALinkedFileIsWrittenThroughItsLink) {
    TempDirectory dir;
    std::filesystem::create_directories(dir / "dotfiles");
    std::filesystem::create_directories(dir / "config");
    std::ofstream(dir / "dotfiles" / "settings.yaml") << "masterVolume: 1\n";
    std::filesystem::create_symlink(dir / "dotfiles" / "settings.yaml", dir / "config" / "settings.yaml");
    PlayerSettings quiet;
    quiet.masterVolume = 0.1f;
    std::string error;
    ASSERT_TRUE(PlayerSettingsFile::write(quiet, dir / "config" / "settings.yaml", error)) << error;
    // Renaming a new file onto the link's path would replace the link with an ordinary file, so
    // the writer has to find the link's target first.
    EXPECT_TRUE(std::filesystem::is_symlink(dir / "config" / "settings.yaml"));
    // Read through the real path, to show that the target itself received the new value.
    EXPECT_FLOAT_EQ(PlayerSettingsFile::load(dir / "dotfiles" / "settings.yaml").settings.masterVolume, 0.1f);
}

// A file that cannot be written leaves the old one whole and says why.
TEST(PlayerSettingsFile, AFailedWriteLeavesTheOldFileAsItWas) {
    TempDirectory dir;
    const auto file = dir / "settings.yaml";
    std::string error;
    ASSERT_TRUE(PlayerSettingsFile::write(PlayerSettings{}, file, error));
    // The old file holds the default volume and the new settings 0.2, so any part of a later write
    // would change these bytes.
    const std::string before = bytesOf(file);
    PlayerSettings louder;
    louder.masterVolume = 0.2f;
    // A file where the file's folder should be.
    std::ofstream(dir / "blocker").put('x');
    EXPECT_FALSE(PlayerSettingsFile::write(louder, dir / "blocker" / "settings.yaml", error));
    EXPECT_THAT(error, ::testing::HasSubstr("blocker"));
    // The temporary file cannot be made (a folder holds its name): the old file is untouched.
    const auto squatter = dir / (".settings.yaml.tmp-" + std::to_string(getpid()));
    // The name has to match the one the writer builds from the file name and the process id; if
    // that pattern changes, this folder no longer blocks anything.
    std::filesystem::create_directory(squatter);
    EXPECT_FALSE(PlayerSettingsFile::write(louder, file, error));
    EXPECT_THAT(error, ::testing::HasSubstr("cannot write " + squatter.string()));
    EXPECT_EQ(bytesOf(file), before);
    // Removed so that the next failure can come from the folder's permissions alone.
    std::filesystem::remove(squatter);
    // A folder the player cannot write to (root writes anyway).
    chmod(dir.path().c_str(), 0500);
    if (access(dir.path().c_str(), W_OK) != 0) {
        // The folder's mode stops new files from being made in it, so the temporary file already
        // fails and the old one is never reached.
        EXPECT_FALSE(PlayerSettingsFile::write(louder, file, error));
        EXPECT_THAT(error, ::testing::HasSubstr("cannot write"));
        EXPECT_EQ(bytesOf(file), before);
    }
}

// The settings screen's steps: whole steps within the range, switches flip, lists step through.
TEST(PlayerSettings, StepsStayInTheirRangesAndOnWholeSteps) {
    PlayerSettings s;
    const auto& volume = *PlayerSettings::field("masterVolume");
    // step() returns whether the value changed, so a step against the end of the range gives
    // false.
    EXPECT_FALSE(s.step(volume, +1)); // already full
    EXPECT_TRUE(s.step(volume, -1));
    EXPECT_EQ(s.display(volume), "90%");
    s.masterVolume = 0.75f; // written by hand between steps
    // A value between steps goes to the next whole step in that direction: 0.75 becomes 0.8 going
    // up, not 0.85, and 0.7 going down, not 0.65.
    s.step(volume, +1);
    EXPECT_FLOAT_EQ(s.masterVolume, 0.8f);
    s.masterVolume = 0.75f;
    s.step(volume, -1);
    EXPECT_FLOAT_EQ(s.masterVolume, 0.7f);
    // Twenty steps are far more than the seven from 0.7 to 0, so the extra ones must stop at the
    // end and not go below it.
    for (int i = 0; i < 20; ++i) s.step(volume, -1);
    EXPECT_EQ(s.display(volume), "0%");

    const auto& resolution = *PlayerSettings::field("resolution");
    s.step(resolution, +1);
    EXPECT_EQ(s.display(resolution), "1366 x 768");
    // The areas are 1,440,000, then 1,700,000 for this size, then 2,073,600. A size that is not in
    // the list steps to its nearest neighbour in the chosen direction.
    s.width = 1700, s.height = 1000; // between 1600x900 and 1920x1080 by area
    s.step(resolution, -1);
    EXPECT_EQ(s.display(resolution), "1600 x 900");

    const auto& cap = *PlayerSettings::field("frameCap");
    // A cap of 0 means no number of its own and is shown in words.
    EXPECT_EQ(s.display(cap), "Display rate");
    s.step(cap, +1);
    EXPECT_EQ(s.display(cap), "30");
    // The first step goes from 30 to 0 and reports a change, so && goes on to the second, which
    // has nowhere to go and returns false.
    EXPECT_FALSE(s.step(cap, -1) && s.step(cap, -1)); // back to 0, and no further

    const auto& invert = *PlayerSettings::field("invertY");
    // A switch flips in either direction, so stepping back from Off also gives On.
    s.step(invert, -1);
    EXPECT_EQ(s.display(invert), "On");
}

} // namespace

namespace {

// Applying the settings reaches each part of the running game that follows them.
TEST(PlayerSettings, ApplyingReachesTheMixTheWindowTheAdsAndTheInput) {
    engine::Platform platform;
    // apply() reaches the window through the current platform, so one has to be set before it is
    // called.
    engine::Platform::setCurrent(&platform);
    PlayerSettings s;
    // Three different volumes, so that a mix-up between the buses would show.
    s.masterVolume = 0.5f, s.musicVolume = 0.25f, s.effectsVolume = 0.75f;
    s.fullscreen = true, s.width = 1600, s.height = 900, s.vsync = false, s.frameCap = 90, s.adsOverlays = false;
    s.bindings = {{engine::BindingDevice::Keyboard, "Jump", engine::Key::K}};
    s.apply();
    EXPECT_FLOAT_EQ(engine::AudioMix::busVolume(engine::AudioBus::Master), 0.5f);
    EXPECT_FLOAT_EQ(engine::AudioMix::busVolume(engine::AudioBus::Music), 0.25f);
    EXPECT_FLOAT_EQ(engine::AudioMix::busVolume(engine::AudioBus::Effects), 0.75f);
    EXPECT_TRUE(platform.fullscreen());
    EXPECT_EQ(platform.windowWidth(), 1600);
    EXPECT_EQ(platform.windowHeight(), 900);
    EXPECT_EQ(platform.vSyncCount(), 0);
    EXPECT_EQ(platform.targetFrameRate(), 90);
    EXPECT_FALSE(packages::ads::AdsSdk::overlaysEnabled());
    EXPECT_EQ(engine::InputBindings::current().find(engine::BindingDevice::Keyboard, "Jump"), engine::Key::K);

    // Back to the defaults: every bus full, vertical sync on, ads drawn, the authored bindings.
    PlayerSettings{}.apply();
    // Music goes back to its own default of 0.8.
    EXPECT_FLOAT_EQ(engine::AudioMix::busVolume(engine::AudioBus::Music), 0.8f);
    EXPECT_EQ(platform.vSyncCount(), 1);
    // A frame cap of 0 in the settings reaches the platform as -1, not as 0.
    EXPECT_EQ(platform.targetFrameRate(), -1);
    EXPECT_TRUE(packages::ads::AdsSdk::overlaysEnabled());
    // Applying replaces the whole set of bindings, so settings without any clear the Jump override
    // made above.
    EXPECT_TRUE(engine::InputBindings::current().overrides().empty());
    // The platform is a local object, so the shared pointer to it is cleared before it goes out of
    // scope. The mix is shared as well and is reset for the tests that follow.
    engine::Platform::setCurrent(nullptr);
    engine::AudioMix::reset();
}

} // namespace
