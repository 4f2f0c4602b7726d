#pragma once

#include "engine/data/TypeBuilder.h"
#include "engine/input/InputActionPhase.h"
#include "engine/input/InputValue.h"
#include "engine/math/Vector2.h"

#include <string>

namespace engine {

// What an input action callback receives: the action, the phase and the value of the control
// that drives it. A described record, so a described operation can take it as its one argument
// (`void OnTryFire(const engine::CallbackContext& context)`), an InputRouter can call that
// operation by name, and a scenario or an authored event can pass one written in YAML
// (`{action: Fire, phase: Performed, floatValue: 1}`).
//
// The value kind is the driving control's: a scroll wheel on a button action gives a 2D value,
// a key gives one axis. Take callbacks by const reference: the router reuses one context per
// action, so a callback costs no copy.
struct CallbackContext {
    std::string action;
    InputActionPhase phase = InputActionPhase::Performed;
    InputValueKind valueKind = InputValueKind::Float;
    float floatValue = 0.0f;   // the value of a one-axis control (1 or 0 for buttons)
    Vector2 vectorValue;       // the value of a 2D control

    bool started() const { return phase == InputActionPhase::Started; }
    bool performed() const { return phase == InputActionPhase::Performed; }
    bool canceled() const { return phase == InputActionPhase::Cancelled; }
    bool cancelled() const { return canceled(); }
    bool isVector() const { return valueKind == InputValueKind::Vector2; }

    // readValue<float>() and readValue<Vector2>(). Reading the other kind converts: a 2D value
    // read as a float gives its length, a float read as 2D gives (value, 0).
    template <class T>
    T readValue() const;

    void setValue(const InputValue& value) {
        valueKind = value.kind;
        if (value.kind == InputValueKind::Float) {
            floatValue = value.v.x;
            vectorValue = {};
        } else {
            vectorValue = value.v;
            floatValue = 0.0f;
        }
    }

    static void describe(TypeBuilder<CallbackContext>& t) {
        t.field("action", &CallbackContext::action)
            .field("phase", &CallbackContext::phase)
            .field("valueKind", &CallbackContext::valueKind)
            .field("floatValue", &CallbackContext::floatValue)
            .field("vectorValue", &CallbackContext::vectorValue);
    }
};

template <>
inline float CallbackContext::readValue<float>() const {
    return valueKind == InputValueKind::Float ? floatValue : vectorValue.magnitude();
}
template <>
inline Vector2 CallbackContext::readValue<Vector2>() const {
    return valueKind == InputValueKind::Vector2 ? vectorValue : Vector2{floatValue, 0.0f};
}

} // namespace engine
