#pragma once

#include "engine/data/Reflection.h"

namespace game {

// A train rolling at a constant speed toward its own back (local -z).
class TrainMove : public engine::Behaviour {
public:
    float speed = 0.0f; // units per second

    static void describe(engine::TypeBuilder<TrainMove>& t) { t.field("speed", &TrainMove::speed); }

    // Every frame.
    void update() override;
};

} // namespace game
