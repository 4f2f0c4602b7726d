// A run played in the window with --record becomes a scenario; replayed headless it reaches the same state,
// twice over: the simulation depends only on the seed, the frame times and the input.
#include "app/desktop/VirtualDisplay.h"

#include "support/RunCommand.h"
#include "support/TempDirectory.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>

namespace {

// A file that can't be opened comes back as an empty string, so a dump that was not written shows
// up as a failed comparison in the test.
std::string readFile(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(RecordReplay, ARunRecordedInTheWindowReplaysHeadlessToTheSameStateEveryTime) {
    TempDirectory dir;
    app::VirtualDisplay display;
    std::string error;
    ASSERT_TRUE(display.start(1280, 720, error)) << error;
    const std::string exe = RIDGELINE_EXECUTABLE;
    const std::string drive = std::string(RIDGELINE_SOURCE_DIR) + "/tests/app/scenarios/record_drive.scenario";
    const auto recording = dir / "recorded.scenario";

    std::string output;
    ASSERT_EQ(runCommand("RIDGELINE_WINDOWED_TESTS=1 " + exe + " --fresh-data --data-dir " + (dir / "window").string() +
                      " --out " + dir.path().string() + " --scenario " + drive + " --record " + recording.string(),
                  output),
              0)
        << output;
    // The state must already be in GamePlay; without this check two empty or too early dumps could
    // compare equal below and prove nothing.
    const std::string windowState = readFile(dir / "window.dump");
    ASSERT_NE(windowState.find("scene GamePlay"), std::string::npos) << windowState.substr(0, 200);
    const std::string recorded = readFile(recording);
    // The frame time is written with nine significant digits, enough for a float to read back as
    // the same value; a rounded 0.0173 in another form would not match this text.
    for (const char* line : {"seed 12345", "start \"StartupLoading\"", "dt 0.0173000004", "key W down",
                             "click \"/Canvas/Menu/Play\"", "axis \"Mouse X\" 0.5"})
        EXPECT_NE(recorded.find(line), std::string::npos) << line << " in\n" << recorded;

    for (const std::string replay : {"first", "second"}) {
        const auto script = dir / (replay + ".scenario");
        // The recording gets a dump command of its own name appended. The stream is a temporary,
        // closed at the end of this statement, so the script is complete on disk before the run
        // opens it.
        std::ofstream(script) << recorded << "dump " << replay << ".dump\n";
        output.clear();
        ASSERT_EQ(runCommand(exe + " --headless --fresh-data --data-dir " + (dir / replay).string() + " --scenario " +
                          script.string(),
                      output),
                  0)
            << output;
        // Both replays start from their own fresh data folder and are held against the windowed
        // state, which also makes them equal to each other.
        EXPECT_EQ(readFile(dir / (replay + ".dump")), windowState) << replay << " replay";
    }
}

} // namespace
