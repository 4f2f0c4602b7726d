// --check-assets proves every level of the shipped gameplay scene reachable: the shipped levels
// pass, and a start off the ground or a target walled in is named with its level.
#include "app/Game.h"
#include "app/LevelReachability.h"
#include "support/TempDirectory.h"

#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

// Built from the source directory, not the working directory. The broken cases edit a copy and
// leave this folder as it is.
const std::filesystem::path shipped = std::filesystem::path(RIDGELINE_SOURCE_DIR) / "assets";

// Types are registered before the check loads any scene. The call is repeated for each folder, so
// registering twice in one process has to be harmless.
std::vector<std::string> problemsOf(const std::filesystem::path& folder) {
    app::registerAllTypes();
    std::vector<std::string> texts;
    for (const engine::LoadError& e : app::checkLevelReachability(folder)) texts.push_back(e.text());
    return texts;
}

TEST(LevelReachability, EveryShippedLevelIsReachable) { EXPECT_THAT(problemsOf(shipped), ::testing::IsEmpty()); }

// One edit and its outcome: the first occurrence of from is replaced by to, and problem is the
// whole text of the single error expected.
struct Broken {
    const char* what;
    std::string from, to; // an edit of the gameplay scene
    const char* problem;
};

TEST(LevelReachability, AStartOffTheGroundAndAWalledInTargetAreNamed) {
    // Level0 stands at x = -400, so a local start of (0, 30, 0) is reported as (-400, 30, 0). The
    // wall is 7 x 3 x 7 around (435.5, 1.5, 6.3), covering x 432 to 439, y 0 to 3 and z 2.8 to
    // 9.8, which encloses the crate at (435.5, 0, 6.3).
    const Broken cases[] = {
        {"level 0 starts in the air",
         "        name: Level0\n        transform: { position: [-400, 0, 0] }\n        overrides:\n",
         "        name: Level0\n        transform: { position: [-400, 0, 0] }\n        overrides:\n"
         "          \"Start:Transform.localPosition\": [0, 30, 0]\n",
         "scenes/GamePlay.yaml: level 0: its start (-400.0, 30.0, 0.0) is not on the navigation surface"},
        {"level 2's crate behind a block of stone",
         "  - name: Canvas\n",
         "  - name: Wall\n    transform: { position: [435.5, 1.5, 6.3] }\n"
         "    components: [{ type: BoxCollider, size: [7, 3, 7], navigationStatic: true }]\n  - name: Canvas\n",
         "scenes/GamePlay.yaml: level 2: target '/Level2SupplyCrate/Crate' (435.5, 0.0, 6.3) cannot be reached from "
         "the start (400.0, 1.0, 0.0) on foot"},
    };
    for (const Broken& c : cases) {
        TempDirectory dir;
        const auto folder = dir / "assets";
        std::filesystem::copy(shipped, folder, std::filesystem::copy_options::recursive);
        const auto scene = folder / "scenes" / "GamePlay.yaml";
        std::ifstream in(scene);
        std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        const auto at = text.find(c.from);
        // The match is exact, spaces included. If the scene's layout changes, the test stops here
        // with the case's name instead of checking an unedited scene.
        ASSERT_NE(at, std::string::npos) << c.what;
        text.replace(at, c.from.size(), c.to);
        // The temporary stream is destroyed at the end of this statement, so the text is flushed
        // and the file closed before the check reads it.
        std::ofstream(scene) << text;
        EXPECT_THAT(problemsOf(folder), ::testing::ElementsAre(c.problem)) << c.what;
    }
}

} // namespace
