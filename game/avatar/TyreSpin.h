#pragma once

#include "engine/data/Reflection.h"

namespace game {

// A wheel (or anything) spinning about its own axes, weighted by x, y and z, every physics step.
class TyreSpin : public engine::Behaviour {
public:
    float speed = 50.0f; // degrees per second per axis weight
    float angle = 90.0f; // authored; nothing reads it
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    static void describe(engine::TypeBuilder<TyreSpin>& t) {
        t.field("speed", &TyreSpin::speed).field("angle", &TyreSpin::angle).field("x", &TyreSpin::x).field("y", &TyreSpin::y).field("z", &TyreSpin::z);
    }

    // Every physics step.
    void fixedUpdate() override;
};

} // namespace game
