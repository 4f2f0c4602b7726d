// A scenario script (tests/e2e/*.scenario): every line read and checked, none run.
#include "fuzz/FuzzSupport.h"

#include "app/Game.h"
#include "app/Options.h"
#include "app/ScenarioRunner.h"

#include <sstream>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::registerTypesOnce();
    // One game and one runner serve every input of the process. The process id in dataDir keeps
    // runs going side by side out of each other's data.
    static app::Game game = [] {
        app::Options options;
        options.dataDir = std::filesystem::temp_directory_path() / ("ridgeline-fuzz-scenario-" + std::to_string(getpid()));
        options.freshData = true;
        options.assets = std::filesystem::path(RIDGELINE_SOURCE_DIR) / "assets";
        return app::Game(options);
    }();
    static app::ScenarioRunner runner(game, 1.0f / 60.0f);
    std::istringstream script{std::string(fuzz::text(data, size))};
    // The outcome is not looked at, so an input fails only by a crash, a hang or a sanitizer
    // report.
    runner.check(script, "Fuzz.scenario");
    return 0;
}
