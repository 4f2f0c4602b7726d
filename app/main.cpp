// The ridgeline executable: parses the command line, picks the front end, runs the main loop.
#include "app/AssetChecker.h"
#include "app/Game.h"
#include "app/Options.h"
#include "app/ScenarioRunner.h"
#include "engine/data/Dump.h"
#include "engine/log/Console.h"
#include "engine/scene/World.h"

#include <cstdio>
#include <exception>

int main(int argc, char** argv) {
    std::string error;
    const auto options = app::parseOptions(argc, argv, error);
    if (!options) {
        std::fprintf(stderr, "ridgeline: %s\n%s", error.c_str(), app::usage().c_str());
        return 2;
    }
    if (options->checkAssets) {
        app::registerAllTypes();
        const auto folder = options->assets.empty() ? app::defaultAssetsFolder() : options->assets;
        return app::checkAssets(folder) == 0 ? 0 : 1;
    }
    try {
        app::Game game(*options);
        if (!options->scenario.empty()) {
            app::ScenarioRunner runner(game, options->dt);
            return runner.run(options->scenario);
        }
        game.start(options->startScene);
        if (!options->dumpScene.empty()) {
            game.start(options->dumpScene);
            game.world().step(options->dt);
            if (game.world().activeSceneName() != options->dumpScene) return 2;
            std::fputs(engine::dumpScene(*game.world().activeScene()).c_str(), stdout);
            return 0;
        }
        const int frames = options->frames >= 0 ? options->frames : 600;
        if (!options->headless && options->frames < 0)
            std::fprintf(stderr, "ridgeline: no window front end in this build; running headless\n");
        for (int i = 0; i < frames; ++i) game.world().step(options->dt);
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "ridgeline: %s\n", e.what());
        return 2;
    }
}
