#pragma once

#include <SDL.h>

#include <array>
#include <cstdint>
#include <vector>

namespace app {

// A gamepad through SDL's game-controller API, handed to the input module the way the keyboard
// is: buttons (and the triggers past half-way) as the Gamepad* keys, the sticks as the axes
// "Gamepad Left X/Y" and "Gamepad Right X/Y" (+y up, a small dead zone removed), the triggers
// also as "Gamepad Left Trigger" and "Gamepad Right Trigger" (0..1). The right stick also looks
// around: once a frame it adds to "Mouse X"/"Mouse Y" at `lookDegreesPerSecond` at full tilt,
// as the mouse would.
//
// Pads are opened as they are plugged in and all drive the same controls; unplugging one lets go
// of every gamepad button and stick and changes nothing else.
class GamepadGlue {
public:
    static constexpr float deadZone = 0.15f;
    static constexpr float lookDegreesPerSecond = 160.0f;

    ~GamepadGlue();
    // Starts SDL's game-controller subsystem (false when it cannot start: no pads then).
    bool start();
    // Whether the event was a game-controller event (handled here).
    bool handle(const SDL_Event& event);
    // Once a frame, with the frame's real seconds: the right stick's look.
    void frame(float realSeconds);

private:
    void open(int deviceIndex);
    void close(SDL_JoystickID id);
    void releaseAll();
    void axis(SDL_GameControllerAxis axis, float value);

    bool started_ = false;
    std::vector<SDL_GameController*> pads_;
    std::array<bool, SDL_CONTROLLER_BUTTON_MAX> held_{};
    bool leftTriggerHeld_ = false, rightTriggerHeld_ = false;
    float rightX_ = 0.0f, rightY_ = 0.0f;
    bool looking_ = false;
};

} // namespace app
