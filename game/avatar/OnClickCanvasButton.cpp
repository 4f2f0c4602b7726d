/*
 * Plays a grow-and-shrink pulse on click and fires the event between the two halves.
 * onPointerClick starts pulse, which awaits scaleOver twice, and the running flag keeps a second
 * pulse from starting meanwhile.
 */
#include "game/avatar/OnClickCanvasButton.h"

#include "engine/log/Console.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"

namespace game {

void OnClickCanvasButton::describe(engine::TypeBuilder<OnClickCanvasButton>& t) {
    t.field("onClick", &OnClickCanvasButton::onClick)
        .field("scaleZoom", &OnClickCanvasButton::scaleZoom)
        .state("timeZoomOut", &OnClickCanvasButton::timeZoomOut)
        .state("timeZoomIn", &OnClickCanvasButton::timeZoomIn)
        .state("running", &OnClickCanvasButton::running)
        .method("pulse", &OnClickCanvasButton::pulse);
}

// Clears what a pulse cut short would leave behind: an enlarged scale, and a running flag that
// would block every later click.
void OnClickCanvasButton::onEnable() {
    running = false;
    transform().setLocalScale(engine::Vector3::one());
}

void OnClickCanvasButton::onPointerClick() {
    engine::Console::log("on pointer click");
    if (!running) startRoutine(pulse());
}

engine::Routine OnClickCanvasButton::scaleOver(engine::Vector3 from, engine::Vector3 to, float seconds) {
    const double began = engine::Time::state().unscaledTime;
    // Elapsed time is measured from the start rather than summed, so uneven frames do not build up
    // error. With `seconds` at 0 the body never runs, and neither does the division.
    for (double elapsed = 0.0; elapsed < seconds; elapsed = engine::Time::state().unscaledTime - began) {
        transform().setLocalScale(engine::Vector3::lerp(from, to, static_cast<float>(elapsed / seconds)));
        co_await engine::nextFrame();
    }
}

engine::Routine OnClickCanvasButton::pulse() {
    engine::Console::log("Button Click");
    running = true;
    co_await engine::routine(scaleOver(engine::Vector3::one(), scaleZoom, timeZoomOut));
    onClick.invoke();
    co_await engine::routine(scaleOver(scaleZoom, engine::Vector3::one(), timeZoomIn));
    running = false;
}

} // namespace game
