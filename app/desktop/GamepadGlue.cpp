/*
 * Turns SDL game-controller events into injected keys and named input axes. handle() sends buttons
 * through keyOf() and axis motion through axis(), which keeps the right stick's tilt for frame()
 * to turn into look motion. The held flags and the tilt are shared by all open pads, not kept per
 * pad, so releaseAll() can let go of everything when one is unplugged. start() has to succeed
 * first, because open() ignores devices until then.
 */
#include "app/desktop/GamepadGlue.h"

#include "engine/input/Input.h"
#include "engine/input/Key.h"

#include <cmath>
#include <optional>

namespace app {

namespace {

using engine::Key;

std::optional<Key> keyOf(Uint8 button) {
    switch (button) {
    case SDL_CONTROLLER_BUTTON_A: return Key::GamepadSouth;
    case SDL_CONTROLLER_BUTTON_B: return Key::GamepadEast;
    case SDL_CONTROLLER_BUTTON_X: return Key::GamepadWest;
    case SDL_CONTROLLER_BUTTON_Y: return Key::GamepadNorth;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return Key::GamepadLeftShoulder;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return Key::GamepadRightShoulder;
    case SDL_CONTROLLER_BUTTON_LEFTSTICK: return Key::GamepadLeftStickPress;
    case SDL_CONTROLLER_BUTTON_RIGHTSTICK: return Key::GamepadRightStickPress;
    case SDL_CONTROLLER_BUTTON_START: return Key::GamepadStart;
    case SDL_CONTROLLER_BUTTON_BACK: return Key::GamepadBack;
    case SDL_CONTROLLER_BUTTON_DPAD_UP: return Key::GamepadDpadUp;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return Key::GamepadDpadDown;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return Key::GamepadDpadLeft;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return Key::GamepadDpadRight;
    default: return std::nullopt;
    }
}

// -32768..32767 to -1..1 with the dead zone taken out (and the rest stretched to full range).
float stick(Sint16 raw) {
    // The two halves are scaled separately because Sint16 reaches one step further below zero:
    // -32768 and 32767 both come out at exactly full tilt.
    const float v = raw < 0 ? raw / 32768.0f : raw / 32767.0f;
    const float a = std::fabs(v);
    if (a < GamepadGlue::deadZone) return 0.0f;
    // Subtracting the dead zone lets the output grow from 0 at its edge instead of jumping to
    // 0.15. A raw 16384 is about 0.5, which gives (0.5 - 0.15) / 0.85, about 0.41; copysign puts
    // the direction back.
    return std::copysign((a - GamepadGlue::deadZone) / (1.0f - GamepadGlue::deadZone), v);
}

} // namespace

GamepadGlue::~GamepadGlue() {
    // Pads are closed while the subsystem that owns them still runs, and the subsystem is quit
    // only if start() got it running, since SDL counts its starts and quits.
    for (SDL_GameController* pad : pads_) SDL_GameControllerClose(pad);
    if (started_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

bool GamepadGlue::start() {
    started_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    return started_;
}

bool GamepadGlue::handle(const SDL_Event& event) {
    switch (event.type) {
    // SDL puts a device index in `which` when a pad is added but an instance id when one is
    // removed, so open() and close() take different kinds of number.
    case SDL_CONTROLLERDEVICEADDED: open(event.cdevice.which); return true;
    case SDL_CONTROLLERDEVICEREMOVED: close(event.cdevice.which); return true;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
        const bool down = event.type == SDL_CONTROLLERBUTTONDOWN;
        if (down) engine::Input::noteInputKind(engine::InputKind::Gamepad);
        // A button that keyOf() does not map is still marked as held but injects no key;
        // releaseAll() looks it up the same way and skips it too.
        if (event.cbutton.button < held_.size()) held_[event.cbutton.button] = down;
        if (const auto k = keyOf(event.cbutton.button)) engine::Input::injectKey(*k, down);
        return true;
    }
    case SDL_CONTROLLERAXISMOTION:
        // A stick resting in its dead zone is not the player's hand.
        if (std::abs(static_cast<float>(event.caxis.value)) > deadZone * 32767.0f)
            engine::Input::noteInputKind(engine::InputKind::Gamepad);
        axis(static_cast<SDL_GameControllerAxis>(event.caxis.axis), static_cast<float>(event.caxis.value));
        return true;
    default: return false;
    }
}

void GamepadGlue::axis(SDL_GameControllerAxis which, float raw) {
    const auto value = static_cast<Sint16>(raw);
    // The axis follows each event, while the key is injected only when the value crosses one half,
    // so a slow pull gives a single press. Raw 16383 is just under the threshold and 16384 just
    // over it. `held` is updated inside the injectKey call and must keep matching the last state
    // sent.
    auto trigger = [](float r, bool& held, Key key, const char* name) {
        const float v = r > 0 ? r / 32767.0f : 0.0f;
        engine::Input::setAxis(name, v);
        if ((v > 0.5f) != held) engine::Input::injectKey(key, held = v > 0.5f);
    };
    switch (which) {
    // SDL's sticks read +y downwards; the game's axes are +y up.
    case SDL_CONTROLLER_AXIS_LEFTX: engine::Input::setAxis("Gamepad Left X", stick(value)); break;
    case SDL_CONTROLLER_AXIS_LEFTY: engine::Input::setAxis("Gamepad Left Y", -stick(value)); break;
    case SDL_CONTROLLER_AXIS_RIGHTX:
        rightX_ = stick(value);
        engine::Input::setAxis("Gamepad Right X", rightX_);
        break;
    case SDL_CONTROLLER_AXIS_RIGHTY:
        rightY_ = -stick(value);
        engine::Input::setAxis("Gamepad Right Y", rightY_);
        break;
    case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
        trigger(raw, leftTriggerHeld_, Key::GamepadLeftTrigger, "Gamepad Left Trigger");
        break;
    case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
        trigger(raw, rightTriggerHeld_, Key::GamepadRightTrigger, "Gamepad Right Trigger");
        break;
    default: break;
    }
}

void GamepadGlue::frame(float realSeconds) {
    // The look axes are the touch pad's too: they are written only while the stick is out of its
    // rest, and set back to 0 once when it comes back.
    const bool tilted = rightX_ != 0.0f || rightY_ != 0.0f;
    if (!tilted && !looking_) return;
    looking_ = tilted;
    // The step scales with the frame's length, so the turning speed does not depend on the frame
    // rate: full tilt for 0.05 s gives 160 * 0.05 = 8.
    const float step = lookDegreesPerSecond * realSeconds;
    engine::Input::setAxis("Mouse X", rightX_ * step);
    engine::Input::setAxis("Mouse Y", rightY_ * step);
}

void GamepadGlue::open(int deviceIndex) {
    if (!started_ || !SDL_IsGameController(deviceIndex)) return;
    // A pad that fails to open is not stored, so pads_ holds no null pointers for close() or the
    // destructor to meet.
    if (SDL_GameController* pad = SDL_GameControllerOpen(deviceIndex)) pads_.push_back(pad);
}

void GamepadGlue::close(SDL_JoystickID id) {
    // The controls are released before the search, so this happens even when no open pad has this
    // id.
    releaseAll();
    for (auto it = pads_.begin(); it != pads_.end(); ++it) {
        if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(*it)) != id) continue;
        SDL_GameControllerClose(*it);
        // Erasing invalidates the iterator, so the loop has to end here.
        pads_.erase(it);
        return;
    }
}

void GamepadGlue::releaseAll() {
    for (std::size_t b = 0; b < held_.size(); ++b) {
        if (!held_[b]) continue;
        held_[b] = false;
        if (const auto k = keyOf(static_cast<Uint8>(b))) engine::Input::injectKey(*k, false);
    }
    if (leftTriggerHeld_) engine::Input::injectKey(Key::GamepadLeftTrigger, leftTriggerHeld_ = false);
    if (rightTriggerHeld_) engine::Input::injectKey(Key::GamepadRightTrigger, rightTriggerHeld_ = false);
    for (const char* name : {"Gamepad Left X", "Gamepad Left Y", "Gamepad Right X", "Gamepad Right Y",
                             "Gamepad Left Trigger", "Gamepad Right Trigger"})
        engine::Input::setAxis(name, 0.0f);
    rightX_ = rightY_ = 0.0f;
    // With the tilt already zeroed, this writes 0 to the look axes if the stick was turning the
    // view and leaves them alone otherwise.
    frame(0.0f);
}

} // namespace app
