#include "app/Options.h"

#include "app/ScenarioCommands.h"

#include <cstdint>

namespace app {

std::string usage() {
    return "usage: ridgeline [--headless] [--frames N] [--scenario FILE] [--data-dir DIR] [--assets DIR]\n"
           "                 [--dt SECONDS] [--seed N] [--scene NAME] [--authoring] [--check-assets]\n"
           "                 [--no-ads]\n"
           "                 [--dump SCENE] [--fresh-data] [--record FILE] [--out DIR]\n";
}

std::optional<Options> parseOptions(int argc, char** argv, std::string& error) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto value = [&](const char* what) -> std::optional<std::string> {
            if (i + 1 >= argc) {
                error = a + " needs " + what;
                return std::nullopt;
            }
            return std::string(argv[++i]);
        };
        if (a == "--headless") o.headless = true;
        else if (a == "--authoring") o.authoring = true;
        else if (a == "--check-assets") o.checkAssets = true;
        else if (a == "--fresh-data") o.freshData = true;
        else if (a == "--no-ads") o.noAds = true;
        else if (a == "--frames" || a == "--seed") {
            auto v = value("a whole number");
            if (!v) return std::nullopt;
            long long n;
            const long long max = a == "--frames" ? INT32_MAX : UINT32_MAX;
            if (!readWholeNumber(*v, 0, max, n))
                return error = a + ": expected a whole number from 0 to " + std::to_string(max) + ", found \"" + *v + "\"",
                       std::nullopt;
            if (a == "--frames") o.frames = static_cast<int>(n);
            else o.seed = static_cast<std::uint32_t>(n);
        } else if (a == "--dt") {
            auto v = value("a number");
            if (!v) return std::nullopt;
            double n;
            if (!readNumber(*v, n) || !(n > 0 && n <= 1))
                return error = "--dt: expected seconds in (0, 1], found \"" + *v + "\"", std::nullopt;
            o.dt = static_cast<float>(n);
        } else if (a == "--scenario" || a == "--data-dir" || a == "--assets" || a == "--dump" || a == "--scene" ||
                   a == "--record" || a == "--out") {
            auto v = value(a == "--dump" || a == "--scene" ? "a scene name" : "a path");
            if (!v) return std::nullopt;
            if (a == "--scenario") o.scenario = *v;
            else if (a == "--data-dir") o.dataDir = *v;
            else if (a == "--assets") o.assets = *v;
            else if (a == "--dump") o.dumpScene = *v;
            else if (a == "--record") o.record = *v;
            else if (a == "--out") o.out = *v;
            else o.startScene = *v;
        } else {
            error = "unknown option " + a;
            return std::nullopt;
        }
    }
    return o;
}

} // namespace app
