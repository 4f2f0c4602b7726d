// The executable drives a body into a trigger through the scenario runner and sees the effect.

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>
#include <sys/wait.h>

namespace {

TEST(PhysicsScenario, BodyCalledIntoATriggerSetsOffItsEvents) {
    const std::string script = std::string(RIDGELINE_SOURCE_DIR) + "/tests/engine/physics/scenarios/trigger.scenario";
    const std::string data = (std::filesystem::temp_directory_path() / "ridgeline-physics-scenario").string();
    // Sending stderr into stdout lets the one pipe collect both streams, so a failed check below
    // prints all that the run said.
    const std::string command = std::string(RIDGELINE_EXECUTABLE) + " --headless --fresh-data --data-dir " + data +
                                " --scenario " + script + " 2>&1";
    std::string output;
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::array<char, 512> buffer{};
    while (fgets(buffer.data(), buffer.size(), pipe)) output += buffer.data();
    // What pclose returns is a wait status, not an exit code, and it has to be unpacked with the
    // macros below.
    const int status = pclose(pipe);
    std::filesystem::remove_all(data);
    // WEXITSTATUS means something only for a normal exit, so this check must come first.
    ASSERT_TRUE(WIFEXITED(status)) << output;
    EXPECT_EQ(WEXITSTATUS(status), 0) << output;
}

} // namespace
