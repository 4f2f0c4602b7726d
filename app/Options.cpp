/*
 * Turns the command line into an Options value and builds the help text from a table. Arguments
 * are read from left to right, and a repeated option overwrites its earlier value. Options that
 * take a value fetch it through one shared lambda, and numbers are checked against their range
 * before they are narrowed to the field's type. The first bad argument ends the parse with a
 * message and no Options. Nothing is carried out here: the caller acts on the fields.
 */
#include "app/Options.h"

#include "app/ScenarioCommands.h"

#include <algorithm>
#include <cstdint>

namespace app {

namespace {

// Every option with what it does: the usage text is made from this table.
struct OptionHelp {
    const char* form;
    const char* meaning;
};
// Only the usage text reads this table; the parser does not. A new option needs an entry here and
// a branch in parseOptions, and limits or defaults quoted here must be changed together with the
// code that holds them.
constexpr OptionHelp optionHelp[] = {
    {"-h, --help", "show this help and exit"},
    {"--version", "show the game's version and exit"},
    {"--headless", "run without a window (scenarios and --frames run headless unless a window is asked for)"},
    {"--frames N", "step N frames at --dt, then exit"},
    {"--scenario FILE", "run a scenario script (docs/scenarios.md); exit 0, 1 or 2"},
    {"--record FILE", "write the run as a scenario that replays it"},
    {"--out DIR", "where a scenario's screenshots and dumps go (default: the script's folder)"},
    {"--dump SCENE", "print the described state of SCENE after its first frame, and exit"},
    {"--check-assets", "check every asset file, print each problem, exit 1 if there is one"},
    {"--scene NAME", "start at scene NAME instead of the start-up scene"},
    {"--assets DIR", "the asset folder (default: the shipped assets)"},
    {"--data-dir DIR", "where progress, the log and the settings are kept (default: the player's own folders)"},
    {"--fresh-data", "start with empty progress (and default settings with --data-dir); the old files are kept as .backup"},
    {"--stats", "print the analytics counters per day and event, and exit"},
    {"--since DATE", "with --stats: from that day on (YYYY-MM-DD, dd-MMM-yy or today)"},
    {"--dt SECONDS", "the frame time of headless runs, in (0, 1] (default 1/60)"},
    {"--seed N", "seed of the game's random numbers, 0 to 4294967295 (default 12345)"},
    {"--authoring", "authoring mode (the platform's authoring flag)"},
    {"--no-ads", "draw no ads over the game (their pacing still runs)"},
    {"--fullscreen", "start in full screen (F11 or Alt+Enter toggles it)"},
    {"--windowed", "start in a window (the default)"},
    {"--resolution WxH", "the window's size, e.g. 1600x900 (default 1280x720)"},
    {"--max-fps N", "at most N frames a second when vertical sync is off or not honoured (default: the display's rate)"},
    {"--no-sound", "play no sound (no audio device is opened)"},
    {"--headless-sound", "a headless run opens the audio device too and keeps its frames to real time (record the mix with SDL_AUDIODRIVER=disk); prints the mix's peak and RMS per bus at the end"},
    {"--verbose", "show every console line on the terminal (default: warnings and errors; the log has them all)"},
};

} // namespace

std::string usage() {
    std::string out = "usage: ridgeline [OPTION]...\n";
    for (const auto& o : optionHelp) {
        std::string form = std::string("  ") + o.form;
        // Pads the left column to 22 characters, with at least two spaces before the meaning. "
        // --stats" has 9 characters and is filled up to 22; a form of 25 with its indent would
        // become 27 and push its meaning to the right.
        form.resize(std::max<std::size_t>(form.size() + 2, 22), ' ');
        out += form + o.meaning + "\n";
    }
    return out;
}

std::string version() { return std::string("ridgeline ") + RIDGELINE_VERSION + "\n"; }

// `error` is written only on failure and is otherwise left as the caller passed it. The loop
// starts at 1 because argv[0] is the program.
std::optional<Options> parseOptions(int argc, char** argv, std::string& error) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // Takes the next argument and moves i onto it, so the loop does not read the value as an
        // option. The argument is taken whatever it looks like: "--scene --stats" makes "--stats"
        // the scene name. On a missing value `error` is already set, so callers just return
        // nullopt.
        auto value = [&](const char* what) -> std::optional<std::string> {
            if (i + 1 >= argc) {
                error = a + " needs " + what;
                return std::nullopt;
            }
            return std::string(argv[++i]);
        };
        // Flags are only noted and parsing goes on, so an unknown option after --help still fails.
        if (a == "--help" || a == "-h") o.help = true;
        else if (a == "--version") o.version = true;
        else if (a == "--headless") o.headless = true;
        else if (a == "--fullscreen" || a == "--windowed") {
            // Both options write the same field, and the last one wins. The second flag is needed
            // to tell an explicit --windowed from the default, as both leave fullscreen false.
            o.fullscreen = a == "--fullscreen";
            o.fullscreenGiven = true;
        }
        else if (a == "--resolution") {
            auto v = value("a size WxH");
            if (!v) return std::nullopt;
            // Splits at the first lower-case x: "1600x900" gives "1600" and "900", while
            // "1600X900" has none and is refused.
            const auto x = v->find('x');
            long long w, h;
            // The missing x is tested first, so the halves are read only from text that was really
            // split. In the return, the comma operator sets the message and then yields nullopt;
            // the other range checks do the same.
            if (x == std::string::npos || !readWholeNumber(v->substr(0, x), 320, 16384, w) ||
                !readWholeNumber(v->substr(x + 1), 240, 16384, h))
                return error = "--resolution: expected WxH from 320x240 to 16384x16384, found \"" + *v + "\"", std::nullopt;
            o.width = static_cast<int>(w);
            o.height = static_cast<int>(h);
            o.resolutionGiven = true;
        } else if (a == "--max-fps") {
            auto v = value("a whole number");
            if (!v) return std::nullopt;
            long long n;
            // Starts at 1 because 0 in maxFps already stands for no cap given.
            if (!readWholeNumber(*v, 1, 1000, n))
                return error = "--max-fps: expected a whole number from 1 to 1000, found \"" + *v + "\"", std::nullopt;
            o.maxFps = static_cast<int>(n);
        }
        else if (a == "--authoring") o.authoring = true;
        else if (a == "--check-assets") o.checkAssets = true;
        else if (a == "--fresh-data") o.freshData = true;
        else if (a == "--no-ads") o.noAds = true;
        else if (a == "--stats") o.stats = true;
        else if (a == "--since") {
            auto v = value("a date");
            if (!v) return std::nullopt;
            // Kept as text; the date's form is not checked here.
            o.since = *v;
        }
        else if (a == "--no-sound") o.noSound = true;
        else if (a == "--headless-sound") o.headlessSound = true;
        else if (a == "--verbose") o.verbose = true;
        else if (a == "--frames" || a == "--seed") {
            auto v = value("a whole number");
            if (!v) return std::nullopt;
            long long n;
            // The limits are those of the fields: 2147483647 for the int frames and 4294967295 for
            // the 32-bit seed. long long holds both, so the casts below lose nothing. The lower
            // limit of 0 keeps -1 free to mean that --frames was not given.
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
            // Written as a negated range so that NaN is refused too: its comparisons are false,
            // which makes the negation true. 0 is refused and 1 is accepted.
            if (!readNumber(*v, n) || !(n > 0 && n <= 1))
                return error = "--dt: expected seconds in (0, 1], found \"" + *v + "\"", std::nullopt;
            o.dt = static_cast<float>(n);
        } else if (a == "--scenario" || a == "--data-dir" || a == "--assets" || a == "--dump" || a == "--scene" ||
                   a == "--record" || a == "--out") {
            // The last else below stands for --scene. A name added to the condition above needs
            // its own branch before it, or its value would land in startScene.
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
            // Bare words end here too, as no positional arguments are taken: "GamePlay" gives
            // "unknown option GamePlay".
            error = "unknown option " + a;
            return std::nullopt;
        }
    }
    // Tested after the loop so that --since may come before --stats. An empty date counts as not
    // given.
    if (!o.since.empty() && !o.stats) return error = "--since goes with --stats", std::nullopt;
    return o;
}

} // namespace app
