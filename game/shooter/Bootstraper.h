#pragma once

namespace game {

// The first-person services' start-up: runs once when the world starts, before the start-up scene.
class Bootstraper {
public:
    // A new service registry with the game-mode service and, on a new "Sound Manager" object that
    // survives scene loads, the one-shot audio service.
    static void Initialize();
};

} // namespace game
