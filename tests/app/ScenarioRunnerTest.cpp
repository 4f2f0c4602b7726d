/*
 * Runs the real executable on scenario files and judges it by its exit code and printed text: 0
 * when the expectations hold, 1 when some fail, 2 when the script can't be run. The runs go
 * through one helper that starts a shell command, collects its output and decodes its status. Some
 * scripts come from the source tree, others are written into a temporary folder, where a second
 * run on the same data folder shows whether the first left anything behind.
 */
#include "support/TempDirectory.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/wait.h>

namespace {

// An exitCode of -1 means that the run did not exit normally, for example because a signal ended
// it, so it can't be mistaken for 0, 1 or 2.
struct ScenarioRun {
    int exitCode = -1;
    std::string output;
};

// Runs the executable on a scenario file with the data folder `data` (kept when `keep`, else fresh).
ScenarioRun runScenarioFile(const std::string& file, const std::string& data, bool keep) {
    // The error stream is merged into the output, so the tests find a message whichever of the two
    // it was printed to.
    const std::string command = std::string(RIDGELINE_EXECUTABLE) + " --headless " + (keep ? "" : "--fresh-data ") +
                                "--data-dir " + data + " --scenario " + file + " 2>&1";
    ScenarioRun run;
    FILE* pipe = popen(command.c_str(), "r");
    // A longer line arrives in pieces of up to 511 characters, which are joined again. The loop
    // reads to the end of the output before pclose, as closing the pipe earlier could cut the run
    // short.
    std::array<char, 512> buffer{};
    while (fgets(buffer.data(), buffer.size(), pipe)) run.output += buffer.data();
    const int status = pclose(pipe);
    // pclose gives a wait status, not the exit code: on Linux an exit with 2 comes back as 512,
    // from which WEXITSTATUS takes the 2.
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

// Runs the executable on a scenario from tests/app/scenarios, with its own data folder.
ScenarioRun runScenario(const std::string& name) {
    const std::string dir = std::string(RIDGELINE_SOURCE_DIR) + "/tests/app/scenarios/";
    // The folder is named after the scenario, so tests that run different scenarios don't share
    // saved data.
    const std::string data = (std::filesystem::temp_directory_path() / ("ridgeline-runner-" + name)).string();
    ScenarioRun run = runScenarioFile(dir + name, data, false);
    std::filesystem::remove_all(data);
    return run;
}

using ::testing::HasSubstr;

TEST(ScenarioRunner, ExitsZeroWhenEveryExpectationHolds) {
    const ScenarioRun run = runScenario("holds.scenario");
    EXPECT_EQ(run.exitCode, 0) << run.output;
}

TEST(ScenarioRunner, ReportsEachFailedExpectationWithItsLineAndExitsOne) {
    const ScenarioRun run = runScenario("fails.scenario");
    EXPECT_EQ(run.exitCode, 1) << run.output;
    EXPECT_THAT(run.output, HasSubstr("fails.scenario:3: expected Transform.localPosition = [9, 9, 9], found [1, 2, 3]"));
    EXPECT_THAT(run.output, HasSubstr("fails.scenario:4: expected int Coins = 3, found absent"));
    EXPECT_THAT(run.output, ::testing::Not(HasSubstr("fails.scenario:2:")));
    EXPECT_THAT(run.output, HasSubstr("fails.scenario:6: expected a click on /Canvas/Locked to be handled"));
    EXPECT_THAT(run.output, HasSubstr("fails.scenario:7: expected text \"Pressed\", found text \"Ready\""));
}

TEST(ScenarioRunner, BadScriptExitsTwoNamingTheLine) {
    const ScenarioRun run = runScenario("bad.scenario");
    EXPECT_EQ(run.exitCode, 2) << run.output;
    EXPECT_THAT(run.output, HasSubstr("bad.scenario:3: unknown command \"jump\""));
}

// Each bad line is named with its line number and what was expected, and nothing of the script runs.
TEST(ScenarioRunner, ABadLineAnywhereStopsTheRunBeforeAnythingTakesEffect) {
    // The second text is looked for as a part of the message, so it may be just its beginning.
    // 1e39 fits a double but is above the largest float, about 3.4e38, and so counts as not finite
    // for a float preference.
    const std::pair<const char*, const char*> cases[] = {
        {"prefs int Coins 1e10", "expected a whole number from -2147483648 to 2147483647"},
        {"prefs int Coins 2.5", "expected a whole number"},
        {"prefs float Volume nan", "expected a finite number"},
        {"prefs float Volume 1e39", "expected a finite number"},
        {"frames 1e12", "expected a frame count from 0 to 10000000"},
        {"frames -1", "expected a frame count"},
        {"frames inf", "expected a frame count"},
        {"seconds nan", "expected seconds"},
        {"dt 0", "expected a frame time in (0, 1] seconds"},
        {"until scene tiny within nan", "expected: until scene NAME [within S]"},
        {"until log within 5", "expected: until scene NAME [within S] / until log"},
        {"until log \"Ready\" within -1", "expected: until scene NAME [within S] / until log"},
        {"until weather sunny", "expected: until scene NAME [within S] / until log"},
        {"expect field /Box Transform.localPosition [1, 2, 3] within -1", "expected a tolerance of 0 or more"},
        {"expect field /Box Transform#0.localPosition [1, 2, 3]", "expected a component number from 1"},
        {"expect field /Box Transform.nothing 1", "Transform has no field \"nothing\""},
        {"expect count NoSuchType 1", "unknown type \"NoSuchType\""},
        {"call /Box SceneObject.fly", "SceneObject has no operation \"fly\""},
        {"expect call /Box SceneObject.setActive true false", "SceneObject.setActive gives no result to compare"},
        {"expect log", "expected: expect log [LEVEL] [exactly] \"TEXT\""},
        {"key NoSuchKey press", "unknown key \"NoSuchKey\""},
        {"expect text /A \"\\q\"", "unknown escape"},
        {"start NoSuchScene", "no scene named \"NoSuchScene\""},
    };
    TempDirectory dir;
    for (const auto& [line, message] : cases) {
        const auto script = dir / "bad.scenario";
        std::ofstream(script) << "prefs string Marker written\n" << line << "\n";
        ScenarioRun run = runScenarioFile(script.string(), (dir / "data").string(), false);
        EXPECT_EQ(run.exitCode, 2) << line << "\n" << run.output;
        EXPECT_THAT(run.output, HasSubstr("bad.scenario:2: " + std::string(message))) << line;

        // the line above the bad one was not run either
        std::ofstream(script) << "expect pref absent Marker\n";
        // This run keeps the data folder of the one before. Starting fresh here would hide a
        // Marker that had been written; kept, it would fail the expectation and turn the exit code
        // into 1.
        run = runScenarioFile(script.string(), (dir / "data").string(), true);
        EXPECT_EQ(run.exitCode, 0) << line << "\n" << run.output;
    }
}

TEST(ScenarioRunner, AFolderOrAMissingFileIsNotAScenario) {
    TempDirectory dir;
    // A path that can't be read as a script ends with 2, like a bad line, and the message tells a
    // folder from a missing file.
    ScenarioRun run = runScenarioFile(dir.path().string(), (dir / "data").string(), false);
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_THAT(run.output, HasSubstr("cannot open the scenario (it is a folder)"));
    run = runScenarioFile((dir / "none.scenario").string(), (dir / "data").string(), false);
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_THAT(run.output, HasSubstr("cannot open the scenario (no such file)"));
}

} // namespace
