/*
 * Holds one process-wide quit request and the callback that acts on it.
 */
#include "game/app/AppQuit.h"

namespace game {

namespace {

struct QuitState {
    bool requested = false;
    std::function<void()> quitter;
};

QuitState& state() {
    static QuitState s;
    return s;
}

} // namespace

void AppQuit::quit() {
    // Recorded first, so a quitter that asks quitRequested() already sees true.
    state().requested = true;
    if (state().quitter) state().quitter();
}

bool AppQuit::quitRequested() { return state().requested; }

void AppQuit::setQuitter(std::function<void()> quitter) { state().quitter = std::move(quitter); }

// The installed quitter stays in place.
void AppQuit::reset() { state().requested = false; }

} // namespace game
