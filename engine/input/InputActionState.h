#pragma once

#include "engine/input/InputActionAsset.h"
#include "engine/input/InputActionPhase.h"
#include "engine/input/InputValue.h"

namespace engine {

// The run-time state of one action for one player: turns the value of its controls over time
// into started, performed and cancelled. `update` is called whenever a control may have
// changed and once per frame for timed interactions; `emit(phase, value)` receives each change
// in order. `now` is in real seconds.
class InputActionState {
public:
    // A button counts as pressed from this actuation on (half-way, like an analogue trigger).
    static constexpr float pressPoint = 0.5f;

    template <class Emit>
    void update(const InputActionDefinition& action, const InputValue& value, double now, Emit&& emit) {
        if (action.kind == InputActionKind::Button) updateButton(action.interaction, value, now, emit);
        else updateValue(value, emit);
    }
    // Forgets everything without reporting (the router was disabled).
    void reset() { *this = InputActionState{}; }

    bool pressed() const { return pressed_; }
    bool inProgress() const { return stage_ != Stage::Waiting; }

private:
    enum class Stage { Waiting, Started, Performed };

    template <class Emit>
    void updateButton(const InputInteraction& in, const InputValue& value, double now, Emit& emit) {
        // Time first: a hold that completed by now performs even when released in this update.
        tick(in, now, emit);
        const bool down = value.magnitude() >= pressPoint;
        if (down) driving_ = value; // keep the latest value of the driving control while held
        if (down && !pressed_) {
            pressed_ = true;
            pressTime_ = now;
            press(in, emit);
            tick(in, now, emit); // a hold of 0 s performs at once
        } else if (!down && pressed_) {
            pressed_ = false;
            release(in, now, emit);
        }
    }

    template <class Emit>
    void press(const InputInteraction& in, Emit& emit) {
        emit(InputActionPhase::Started, driving_);
        stage_ = Stage::Started;
        if (in.kind == InputInteractionKind::Press && !in.onRelease) {
            emit(InputActionPhase::Performed, driving_);
            stage_ = Stage::Performed;
        }
    }

    template <class Emit>
    void release(const InputInteraction& in, double now, Emit& emit) {
        const Stage was = stage_;
        stage_ = Stage::Waiting;
        if (was == Stage::Waiting) return; // a tap that already timed out
        const bool performs = was == Stage::Started &&
                              ((in.kind == InputInteractionKind::Press && in.onRelease) ||
                               (in.kind == InputInteractionKind::Tap && now - pressTime_ <= in.duration));
        if (performs) emit(InputActionPhase::Performed, driving_);
        else emit(InputActionPhase::Cancelled, driving_.zero());
    }

    template <class Emit>
    void tick(const InputInteraction& in, double now, Emit& emit) {
        if (!pressed_ || stage_ != Stage::Started) return;
        const double held = now - pressTime_;
        if (in.kind == InputInteractionKind::Hold && held >= in.duration) {
            stage_ = Stage::Performed;
            emit(InputActionPhase::Performed, driving_);
        } else if (in.kind == InputInteractionKind::Tap && held > in.duration) {
            stage_ = Stage::Waiting; // too long for a tap; the release reports nothing more
            emit(InputActionPhase::Cancelled, driving_.zero());
        }
    }

    template <class Emit>
    void updateValue(const InputValue& value, Emit& emit) {
        if (!value.isZero()) {
            if (stage_ == Stage::Waiting) {
                stage_ = Stage::Performed;
                driving_ = value;
                emit(InputActionPhase::Started, value);
                emit(InputActionPhase::Performed, value);
            } else if (!(value == driving_)) {
                driving_ = value;
                emit(InputActionPhase::Performed, value);
            }
        } else if (stage_ != Stage::Waiting) {
            stage_ = Stage::Waiting;
            driving_ = value;
            emit(InputActionPhase::Cancelled, value);
        }
    }

    Stage stage_ = Stage::Waiting;
    bool pressed_ = false;
    double pressTime_ = 0.0;
    InputValue driving_;
};

} // namespace engine
