#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace app {

// The command line of the ridgeline executable.
struct Options {
    bool help = false;             // --help, -h: print the usage and exit 0
    bool version = false;          // --version
    bool headless = false;
    int frames = -1;             // --frames N: step N frames, then exit (headless)
    std::filesystem::path scenario;
    std::filesystem::path dataDir; // empty: the user's data folder
    std::filesystem::path assets;  // empty: the shipped assets
    float dt = 1.0f / 60.0f;
    std::uint32_t seed = 12345;
    bool authoring = false;
    bool checkAssets = false;
    bool freshData = false;        // start from empty preferences (tests)
    bool noAds = false;
    bool fullscreen = false;       // --fullscreen / --windowed
    int width = 1280, height = 720; // --resolution WxH: the window's size
    bool fullscreenGiven = false;  // either was given: the player's setting is left alone this run
    bool resolutionGiven = false;
    int maxFps = 0;                // --max-fps N: the frame cap without vertical sync (0: the display's rate)
    bool noSound = false;          // --no-sound: open no audio device
    bool headlessSound = false;    // --headless-sound: a headless run plays (in real time) and meters its mix
    bool verbose = false;          // --verbose: every console line on the terminal, not only warnings and errors
    std::string dumpScene;         // --dump SCENE: print the loaded scene's described state
    std::string startScene;        // --scene NAME: start there instead of the start-up scene
    std::filesystem::path record;  // --record FILE: write the run as a scenario
    std::filesystem::path out;     // --out DIR: where a scenario's screenshots and dumps go
    bool stats = false;            // --stats: print the analytics counters and exit
    std::string since;             // --since DATE: the counters from that day on
};

// Parses argv; on a bad option returns nullopt and fills `error`.
std::optional<Options> parseOptions(int argc, char** argv, std::string& error);
// One line per option, saying what it does.
std::string usage();
std::string version();

} // namespace app
