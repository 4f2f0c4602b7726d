#pragma once

#include "engine/data/Reflection.h"

namespace game {

// Holds the frame rate down (15 frames a second by default, vertical sync off) while `limit` is
// set; otherwise gives the platform back the values it had when this was created.
class LimitFramerate : public engine::Behaviour {
public:
    bool limit = true;
    int framerate = 15;
    int defaultVSync = 0;
    int defaultTargetFramerate = 0;

    static void describe(engine::TypeBuilder<LimitFramerate>& t);

    // On creation: the platform's values are remembered.
    void awake() override;
    // Every frame.
    void update() override;
};

} // namespace game
