#pragma once

#include <functional>

namespace game {

// Quitting the app. The app's platform services carry the request out; until they are wired in
// here the request is only recorded, and `quitRequested()` tells the main loop (and tests) so.
class AppQuit {
public:
    // Asks the app to quit at the end of the frame.
    static void quit();
    static bool quitRequested();
    // Replaces what a quit request does (nullptr: record it only).
    static void setQuitter(std::function<void()> quitter);
    // Forgets a recorded request (a new world starts as a new process would).
    static void reset();
};

} // namespace game
