#pragma once

#include "engine/data/Describe.h"
#include "engine/math/Vector2.h"
#include "engine/scene/Behaviour.h"

#include <string>

namespace packages {

// A touch pad: the look area of the touch interface. While a finger is on it, every frame sets
// the raw axes it names ("Mouse X" and "Mouse Y" by default) to how far the finger moved since
// the previous frame, in pixels times `sensitivity`; when the finger lifts, or the pad is
// disabled or hidden, they go back to 0. A disabled pad takes no touches.
//
// Pointer positions are screen pixels with +y up (dragging up looks up).
class TouchPad : public engine::Behaviour {
public:
    std::string horizontalAxisName = "Mouse X";
    std::string verticalAxisName = "Mouse Y";
    engine::Vector2 sensitivity{1.0f, 1.0f};
    std::string control; // the on-screen control it also drives with the same 2D value

    bool isTouched() const { return touched_; }
    // The movement fed in this frame (after sensitivity).
    engine::Vector2 TouchDist() const { return dist_; }

    void onPointerDown(engine::Vector2 position);
    void onDrag(engine::Vector2 position);
    void onPointerUp();

    void update() override;
    void onDisable() override;

    static void describe(engine::TypeBuilder<TouchPad>& t);

private:
    void feed(engine::Vector2 value);
    bool touched_ = false;
    engine::Vector2 pointer_, last_, dist_;
};

} // namespace packages
