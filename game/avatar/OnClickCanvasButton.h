#pragma once

#include "engine/data/AuthoredEvent.h"
#include "engine/data/Reflection.h"
#include "engine/math/Vector3.h"
#include "engine/time/Routine.h"
#include "engine/ui/PointerClickHandler.h"

namespace game {

// A pressable element that pulses (grows to scaleZoom, then back) in real time, so it works while
// the game is paused, and runs its event at the top of the pulse. Clicks during a pulse are ignored.
class OnClickCanvasButton : public engine::Behaviour, public engine::PointerClickHandler {
public:
    engine::AuthoredEvent onClick;
    engine::Vector3 scaleZoom{1.2f, 1.2f, 1.2f};
    float timeZoomOut = 0.05f; // real seconds to grow
    float timeZoomIn = 0.1f;   // real seconds to shrink back
    bool running = false;

    static void describe(engine::TypeBuilder<OnClickCanvasButton>& t);

    void onEnable() override;
    void onPointerClick() override;

    engine::Routine pulse();

private:
    // Scales from `from` to `to` over `seconds` of real time, a step a frame.
    engine::Routine scaleOver(engine::Vector3 from, engine::Vector3 to, float seconds);
};

} // namespace game
