// The player's settings as a player meets them: changed on the settings and controls screens of a
// real run, written to $XDG_CONFIG_HOME/ridgeline/settings.yaml and read back by the next run, with
// every XDG folder pointed at a temporary one so that nothing of the machine's own is touched.
#include "support/TempDirectory.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <fstream>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace {

using ::testing::HasSubstr;
using ::testing::Not;

struct Result {
    int exitCode = -1;
    std::string output;
};

class PlayerSettingsRun : public ::testing::Test {
protected:
    void SetUp() override {
        for (const auto& folder : {home, data, state, config, cache, work}) std::filesystem::create_directories(folder);
    }

    // Runs `script` as a scenario with HOME and every XDG folder inside the test's folder.
    Result run(const std::string& script) {
        std::ofstream(dir / "run.scenario") << script;
        const std::string command = "cd " + work.string() + " && env HOME=" + home.string() + " XDG_DATA_HOME=" +
                                    data.string() + " XDG_STATE_HOME=" + state.string() + " XDG_CONFIG_HOME=" +
                                    config.string() + " XDG_CACHE_HOME=" + cache.string() + " " + RIDGELINE_EXECUTABLE +
                                    " --headless --assets " + RIDGELINE_SOURCE_DIR + "/assets --scenario " +
                                    (dir / "run.scenario").string() + " 2>&1";
        Result r;
        FILE* pipe = popen(command.c_str(), "r");
        std::array<char, 512> buffer{};
        while (fgets(buffer.data(), buffer.size(), pipe)) r.output += buffer.data();
        const int status = pclose(pipe);
        r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        return r;
    }
    std::string settingsText() const {
        std::ifstream in(settingsFile, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // Every file under the test's folder but the script.
    std::vector<std::string> everything() const {
        std::vector<std::string> files;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(dir.path()))
            if (!entry.is_directory() && entry.path() != dir / "run.scenario")
                files.push_back(std::filesystem::relative(entry.path(), dir.path()).string());
        return files;
    }

    TempDirectory dir;
    const std::filesystem::path home = dir / "home", data = dir / "xdg-data", state = dir / "xdg-state",
                                config = dir / "xdg-config", cache = dir / "xdg-cache", work = dir / "work";
    const std::filesystem::path settingsFile = config / "ridgeline" / "settings.yaml";
};

TEST_F(PlayerSettingsRun, TheScreensWriteTheFileAndTheNextRunReadsIt) {
    const std::string screen = "/Canvas/SettingsScreen";
    const std::string rows = screen + "/ControlsScreen/Rows";
    Result r = run("start MainMenu\nframes 2\n"
                   "click /Canvas/Menu/Settings\n"
                   "expect active " + screen + " true\n"
                   "click " + screen + "/MasterVolume/Down\nclick " + screen + "/MasterVolume/Down\n"
                   "expect text " + screen + "/MasterVolume/Value \"80%\"\n"
                   "click " + screen + "/InvertY/Up\n"
                   "click " + screen + "/Controls\n"
                   "expect text " + rows + "/Jump/Keyboard/Label \"Space\"\n"
                   // Jump to K, then Crouch to K: Jump takes Crouch's C in exchange.
                   "click " + rows + "/Jump/Keyboard\nframes 1\nkey K press\nframes 1\n"
                   "expect text " + rows + "/Jump/Keyboard/Label \"K\"\n"
                   "click " + rows + "/Crouch/Keyboard\nframes 1\n"
                   "expect text " + screen + "/ControlsScreen/Prompt/Panel/Message \"Press a key for Crouch\\n(Escape or a gamepad's Back cancels)\"\n"
                   "key K press\nframes 1\n"
                   "expect text " + rows + "/Crouch/Keyboard/Label \"K, Left Control\"\n"
                   "expect text " + rows + "/Jump/Keyboard/Label \"C\"\n"
                   // A key another binding holds is refused with the reason; Escape cancels, and opens no dialog.
                   "click " + rows + "/Fire/Keyboard\nframes 1\nkey LeftControl press\nframes 1\n"
                   "expect text " + screen + "/ControlsScreen/Prompt/Panel/Message \"LeftControl is bound to Crouch\\nPress a key for Fire\\n(Escape or a gamepad's Back cancels)\"\n"
                   "key Escape press\nframes 1\n"
                   "expect active " + screen + "/ControlsScreen/Prompt false\n"
                   "click " + rows + "/Fire/Gamepad\nframes 1\nkey GamepadBack press\nframes 1\n"
                   "expect active " + screen + "/ControlsScreen/Prompt false\n"
                   "expect absent /ExitDialog\n"
                   "expect text " + rows + "/Fire/Keyboard/Label \"Left mouse\"\n");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const std::string text = settingsText();
    EXPECT_THAT(text, HasSubstr("\nmasterVolume: 0.8\n"));
    EXPECT_THAT(text, HasSubstr("\ninvertY: true\n"));
    EXPECT_THAT(text, HasSubstr("\nkeyboard:\n  \"Jump\": C\n  \"Crouch\": K\ngamepad: {}\n"));
    // The settings in the config folder, progress and log in theirs, and nothing anywhere else.
    for (const auto& file : everything())
        EXPECT_TRUE(file == "xdg-config/ridgeline/settings.yaml" || file.rfind("xdg-data/ridgeline/", 0) == 0 ||
                    file.rfind("xdg-state/ridgeline/", 0) == 0)
            << file;

    r = run("start MainMenu\nframes 2\nclick /Canvas/Menu/Settings\n"
            "expect text " + screen + "/MasterVolume/Value \"80%\"\n"
            "expect text " + screen + "/InvertY/Value \"On\"\n"
            "click " + screen + "/Controls\n"
            "expect text " + rows + "/Jump/Keyboard/Label \"C\"\n"
            "click " + screen + "/ControlsScreen/Defaults\nframes 1\n"
            "expect text " + rows + "/Jump/Keyboard/Label \"Space\"\n");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_THAT(settingsText(), HasSubstr("\nkeyboard: {}\ngamepad: {}\n"));
}

// The same by keyboard alone: the arrows and Enter reach the settings, step a volume, open the
// controls and rebind the first action's four keys (the prompt does not take the Enter that opened it).
TEST_F(PlayerSettingsRun, TheKeyboardAloneReachesTheSettingsAndRebinds) {
    const std::string screen = "/Canvas/SettingsScreen";
    std::string downToControls; // down the left column's seven rows to CONTROLS
    for (int i = 0; i < 7; ++i) downToControls += "key DownArrow press\n";
    const Result r = run("start MainMenu\nframes 2\nkey Return press\nframes 2\n" // the welcome bonus
                         "key DownArrow press\nkey DownArrow press\nkey Return press\nframes 2\n"
                         "expect active " + screen + " true\n"
                         "key Return press\nframes 1\n"
                         "expect text " + screen + "/MasterVolume/Value \"90%\"\n" +
                         downToControls + "key Return press\nframes 2\n"
                         "expect active " + screen + "/ControlsScreen true\n"
                         "key Return press\nframes 2\n"
                         "expect text " + screen + "/ControlsScreen/Prompt/Panel/Message \"Press a key for Move: forward\\n(Escape or a gamepad's Back cancels)\"\n"
                         "key I press\nkey K press\nkey J press\nkey L press\nframes 2\n"
                         "expect active " + screen + "/ControlsScreen/Prompt false\n"
                         "expect text " + screen + "/ControlsScreen/Rows/Move/Keyboard/Label \"I J K L, Arrows\"\n");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_THAT(settingsText(), HasSubstr("\nmasterVolume: 0.9\n"));
    // I and L were Inspect's and Laser's: they took W and D in exchange.
    EXPECT_THAT(settingsText(), HasSubstr("\nkeyboard:\n  \"Inspect\": W\n  \"Move/up\": I\n  \"Move/down\": K\n  "
                                          "\"Move/left\": J\n  \"Laser\": D\n  \"Move/right\": L\ngamepad: {}\n"));
}

// A hand-edited file: its mistakes are warned about by file:line:col with the defaults kept, and
// what it does say holds (here: no pause when the window loses focus).
TEST_F(PlayerSettingsRun, AHandEditedFileIsCheckedAndFollowed) {
    std::filesystem::create_directories(settingsFile.parent_path());
    const std::string edited =
        "pauseOnFocusLoss: false\nmasterVolume: 11\nsubtitles: on\nmouseSensitivity: 2\ninvertY: true\nfieldOfView: 90\n";
    std::ofstream(settingsFile) << edited;
    const std::string rig = "/Players/FirstPersonPlayer";
    const Result r = run("prefs int SelectedLevel 2\nstart GamePlay\nclick /Canvas/ObjectiveScreen/Panel/OkButton\n"
                         "frames 10\nfocus lost\nframes 1\n"
                         "expect active /PauseMenu/PauseScreen false\nexpect timescale 1\n"
                         // the look and the view as the file says, on top of the rig's own look speed
                         "expect field " + rig + "/CameraPivot CameraLook.sensitivity [2, -2]\n"
                         "expect field " + rig + " Character.fieldOfView 90\n"
                         "expect field " + rig + "/CameraPivot/MainCamera Camera.fieldOfView 90 within 0.5\n");
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_THAT(r.output, HasSubstr(settingsFile.string() +
                                    ":2:15: masterVolume: expected a number from 0 to 1, found \"11\"; the default 1 is kept"));
    EXPECT_THAT(r.output, HasSubstr(settingsFile.string() + ":3:1: unknown setting \"subtitles\" (ignored)"));
    // Reading never writes: the player's file is exactly as they left it.
    std::ifstream in(settingsFile);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), edited);
}

// Changed on the pause screen's settings, the look and the view follow at once.
TEST_F(PlayerSettingsRun, TheRigFollowsASettingChangedDuringPlay) {
    const std::string rig = "/Players/FirstPersonPlayer", screen = "/PauseMenu/SettingsScreen";
    const Result r = run("start GamePlay\nclick /Canvas/ObjectiveScreen/Panel/OkButton\nframes 2\n"
                         "expect field " + rig + "/CameraPivot CameraLook.sensitivity [1, 1]\n"
                         "click /PauseMenu/PauseButton\nclick /PauseMenu/PauseScreen/Panel/Settings\n"
                         "click " + screen + "/MouseSensitivity/Down\nclick " + screen + "/InvertY/Down\n"
                         "click " + screen + "/FieldOfView/Up\nframes 1\n"
                         "expect field " + rig + "/CameraPivot CameraLook.sensitivity [0.9, -0.9] within 1e-4\n"
                         "expect field " + rig + " Character.fieldOfView 75\n"
                         "click " + screen + "/MasterVolume/Down\n"
                         "click " + screen + "/Back\nclick /PauseMenu/PauseScreen/Panel/Resume\n"
                         "expect timescale 1\nexpect volume 1\n");
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_THAT(settingsText(), HasSubstr("\nmasterVolume: 0.9\nmusicVolume: 0.8\n"));
    EXPECT_THAT(settingsText(), HasSubstr("\nmouseSensitivity: 0.9\ninvertY: true\n"));
}

} // namespace
