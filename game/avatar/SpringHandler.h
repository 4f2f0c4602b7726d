#pragma once

#include "engine/data/Reflection.h"
#include "engine/math/Vector3.h"

namespace game {

// A part whose depth (z) scale flips between minScale and maxScale every gapTime seconds, from
// one second after its first frame.
class SpringHandler : public engine::Behaviour {
public:
    static constexpr float firstFlipDelay = 1.0f;

    engine::Vector3 movingDirection{1.0f, 1.0f, 0.0f}; // the scale applied
    float maxScale = 1.0f;
    float minScale = 0.0f;
    float gapTime = 3.0f; // seconds
    bool status = false;

    static void describe(engine::TypeBuilder<SpringHandler>& t);

    // Once before the first frame.
    void start() override;
    // The repeating scheduled call "flip".
    void flip();
};

} // namespace game
