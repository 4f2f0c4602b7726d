#include "app/Options.h"

#include <cstdlib>

namespace app {

std::string usage() {
    return "usage: ridgeline [--headless] [--frames N] [--scenario FILE] [--data-dir DIR] [--assets DIR]\n"
           "                 [--dt SECONDS] [--seed N] [--scene NAME] [--authoring] [--check-assets]\n"
           "                 [--no-ads]\n"
           "                 [--dump SCENE] [--fresh-data]\n";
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
        auto number = [&](const std::string& text, double& out) {
            char* end = nullptr;
            out = std::strtod(text.c_str(), &end);
            if (text.empty() || *end != '\0') {
                error = a + ": expected a number, found \"" + text + "\"";
                return false;
            }
            return true;
        };
        if (a == "--headless") o.headless = true;
        else if (a == "--authoring") o.authoring = true;
        else if (a == "--check-assets") o.checkAssets = true;
        else if (a == "--fresh-data") o.freshData = true;
        else if (a == "--no-ads") o.noAds = true;
        else if (a == "--frames" || a == "--dt" || a == "--seed") {
            auto v = value("a number");
            double n;
            if (!v || !number(*v, n)) return std::nullopt;
            if (a == "--frames") {
                if (n < 0) return error = "--frames must not be negative", std::nullopt;
                o.frames = static_cast<int>(n);
            } else if (a == "--dt") {
                if (!(n > 0 && n <= 1)) return error = "--dt must be in (0, 1] seconds", std::nullopt;
                o.dt = static_cast<float>(n);
            } else {
                o.seed = static_cast<std::uint32_t>(n);
            }
        } else if (a == "--scenario" || a == "--data-dir" || a == "--assets" || a == "--dump" || a == "--scene") {
            auto v = value(a == "--dump" || a == "--scene" ? "a scene name" : "a path");
            if (!v) return std::nullopt;
            if (a == "--scenario") o.scenario = *v;
            else if (a == "--data-dir") o.dataDir = *v;
            else if (a == "--assets") o.assets = *v;
            else if (a == "--dump") o.dumpScene = *v;
            else o.startScene = *v;
        } else {
            error = "unknown option " + a;
            return std::nullopt;
        }
    }
    return o;
}

} // namespace app
