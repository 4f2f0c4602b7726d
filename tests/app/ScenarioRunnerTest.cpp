#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>
#include <sys/wait.h>

namespace {

struct ScenarioRun {
    int exitCode = -1;
    std::string output;
};

// Runs the executable on a scenario from tests/app/scenarios, with its own data folder.
ScenarioRun runScenario(const std::string& name) {
    const std::string dir = std::string(RIDGELINE_SOURCE_DIR) + "/tests/app/scenarios/";
    const std::string data = (std::filesystem::temp_directory_path() / ("ridgeline-runner-" + name)).string();
    const std::string command = std::string(RIDGELINE_EXECUTABLE) + " --headless --fresh-data --data-dir " + data +
                                " --scenario " + dir + name + " 2>&1";
    ScenarioRun run;
    FILE* pipe = popen(command.c_str(), "r");
    std::array<char, 512> buffer{};
    while (fgets(buffer.data(), buffer.size(), pipe)) run.output += buffer.data();
    const int status = pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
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

} // namespace
