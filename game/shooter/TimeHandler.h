#pragma once

#include "engine/scene/Behaviour.h"

namespace engine {
struct CallbackContext;
template <class T>
class TypeBuilder;
} // namespace engine

namespace game {

// Changes the global time scale from input actions (slow motion, pause) while testing the rig.
class TimeHandler : public engine::Behaviour {
public:
    float increment = 0.1f;
    bool paused = false;
    float current = 1.0f;  // the time scale while not paused

    static void describe(engine::TypeBuilder<TimeHandler>& t);

    // Time scale = current.
    void Scale();
    // current = value, and the time scale with it.
    void Change(float value);
    // current += value, clamped to 0..1, and the time scale with it, paused or not.
    void Increase(float value);
    // Time scale 0.
    void Pause();
    // Time scale = current.
    void Unpause();
    void Toggle();

    // Input action callbacks; each acts only when its action is performed.
    void OnIncrease(const engine::CallbackContext& context);
    void OnDecrease(const engine::CallbackContext& context);
    void OnToggle(const engine::CallbackContext& context);
};

} // namespace game
