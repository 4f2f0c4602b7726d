/*
 * Keeps the wanted speed in `current` and hands it to the engine's global time scale. The input
 * callbacks lead to Increase and Toggle, and Toggle picks Pause or Unpause by the `paused` flag.
 * Pausing sets only the engine's scale to 0 and leaves `current` alone, so unpausing returns to
 * the speed held there.
 */
#include "game/shooter/TimeHandler.h"

#include <algorithm>

#include "engine/data/Reflection.h"
#include "engine/input/CallbackContext.h"
#include "engine/time/Time.h"

namespace game {

void TimeHandler::describe(engine::TypeBuilder<TimeHandler>& t) {
    t.field("increment", &TimeHandler::increment)
        .field("paused", &TimeHandler::paused)
        .field("current", &TimeHandler::current)
        .method("Scale", &TimeHandler::Scale)
        .method("Change", &TimeHandler::Change)
        .method("Increase", &TimeHandler::Increase)
        .method("Pause", &TimeHandler::Pause)
        .method("Unpause", &TimeHandler::Unpause)
        .method("Toggle", &TimeHandler::Toggle)
        .method("OnIncrease", &TimeHandler::OnIncrease)
        .method("OnDecrease", &TimeHandler::OnDecrease)
        .method("OnToggle", &TimeHandler::OnToggle);
}

void TimeHandler::Scale() { engine::Time::setTimeScale(current); }

void TimeHandler::Change(float value) {
    current = value;
    engine::Time::setTimeScale(current);
}

// OnDecrease comes here too, with a negative step. The clamp holds both ends: at 1.0 a further
// step of 0.1 stays at 1.0, and at 0.0 a step down stays at 0.0. Change stores its value without
// this clamp.
void TimeHandler::Increase(float value) {
    current = std::clamp(current + value, 0.0f, 1.0f);
    engine::Time::setTimeScale(current);
}

void TimeHandler::Pause() {
    paused = true;
    engine::Time::setTimeScale(0.0f);
}

void TimeHandler::Unpause() {
    paused = false;
    engine::Time::setTimeScale(current);
}

void TimeHandler::Toggle() {
    if (paused) Unpause();
    else Pause();
}

void TimeHandler::OnIncrease(const engine::CallbackContext& context) {
    if (context.performed()) Increase(increment);
}

void TimeHandler::OnDecrease(const engine::CallbackContext& context) {
    if (context.performed()) Increase(-increment);
}

void TimeHandler::OnToggle(const engine::CallbackContext& context) {
    if (context.performed()) Toggle();
}

} // namespace game
