#pragma once

#include "engine/data/Describe.h"
#include "engine/math/Vector2.h"
#include "engine/scene/Behaviour.h"

#include <string>

namespace packages {

// The on-screen movement stick. Its value is a 2D direction of length 0..1: the finger's offset
// from where it touched down, `movementRange` pixels giving full deflection; without a finger
// on it, the keyboard's W/A/S/D and arrows (the "Horizontal" and "Vertical" axes) when
// `followKeyboard` is on. A hidden or disabled stick reads (0, 0).
//
// Pointer positions are screen pixels with +y up. The interface's event system (or a scenario)
// calls onPointerDown/onDrag/onPointerUp; setInput holds a value as if a finger held it there.
class Joystick : public engine::Behaviour {
public:
    float movementRange = 100.0f; // pixels of drag for full deflection
    float deadZone = 0.0f;        // smaller deflections read as 0
    bool followKeyboard = true;
    std::string control;          // the on-screen control it also drives ({onScreen: name} bindings)

    float Horizontal() const { return Direction().x; }
    float Vertical() const { return Direction().y; }
    engine::Vector2 Direction() const;
    bool isTouched() const { return touched_; }

    void onPointerDown(engine::Vector2 position);
    void onDrag(engine::Vector2 position);
    void onPointerUp();
    void setInput(engine::Vector2 value);

    void onDisable() override;

    static void describe(engine::TypeBuilder<Joystick>& t);

private:
    void setTouchValue(engine::Vector2 value);
    bool touched_ = false;
    engine::Vector2 origin_;
    engine::Vector2 touchValue_;
};

} // namespace packages
