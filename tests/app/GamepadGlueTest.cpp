/*
 * Feeds hand-made SDL controller events to GamepadGlue and reads the result back through the
 * engine's Input, so no real pad is needed. Button and axis events go in through handle, the right
 * stick's turn is added by frame, and a world frame is run before Input is read.
 */
#include "app/desktop/GamepadGlue.h"

#include "engine/input/Input.h"
#include "support/WorldFixture.h"

#include <gtest/gtest.h>

using engine::Input;
using engine::Key;

namespace {

// The zeroed event leaves the device id at 0; only the type and the button differ between calls.
SDL_Event button(Uint8 which, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
    e.cbutton.button = which;
    return e;
}

SDL_Event axis(Uint8 which, Sint16 value) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.axis = which;
    e.caxis.value = value;
    return e;
}

class GamepadGlueTest : public testing_support::WorldFixture {
protected:
    app::GamepadGlue pad; // not started: the events below stand for a plugged-in pad
};

TEST_F(GamepadGlueTest, ButtonsTriggersAndSticksReachTheInputModule) {
    pad.handle(button(SDL_CONTROLLER_BUTTON_A, true));
    pad.handle(axis(SDL_CONTROLLER_AXIS_LEFTX, 32767));
    // SDL's range is lopsided: -32768 / 32767 is about -1.00003, too far from 1 for
    // EXPECT_FLOAT_EQ, so a full push has to read as exactly 1 once its sign is turned.
    pad.handle(axis(SDL_CONTROLLER_AXIS_LEFTY, -32768)); // pushed up
    pad.handle(axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 30000));
    pad.handle(axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 10000));
    frames(1);
    EXPECT_TRUE(Input::getKey(Key::GamepadSouth));
    EXPECT_FLOAT_EQ(Input::getAxisRaw("Gamepad Left X"), 1.0f);
    EXPECT_FLOAT_EQ(Input::getAxisRaw("Gamepad Left Y"), 1.0f) << "+y is up";
    // 30000 / 32767 is about 0.92 and counts as a press; 10000 / 32767 is about 0.31, so the left
    // trigger's key stays up while its axis still reports the value.
    EXPECT_TRUE(Input::getKey(Key::GamepadRightTrigger)) << "past half-way";
    EXPECT_FALSE(Input::getKey(Key::GamepadLeftTrigger));
    EXPECT_NEAR(Input::getAxisRaw("Gamepad Left Trigger"), 10000 / 32767.0f, 1e-4f);
    // A stick resting inside its dead zone reads 0.
    pad.handle(axis(SDL_CONTROLLER_AXIS_LEFTX, 3000));
    frames(1);
    EXPECT_FLOAT_EQ(Input::getAxisRaw("Gamepad Left X"), 0.0f);
}

TEST_F(GamepadGlueTest, RightStickLooksAtItsRateAndLeavesTheLookAxesAloneAtRest) {
    pad.handle(axis(SDL_CONTROLLER_AXIS_RIGHTX, 32767));
    // The stick sets a turning rate, so the axis gets rate times elapsed seconds: half a second at
    // full tilt gives half of lookDegreesPerSecond. This has to come before the world frame that
    // makes it readable.
    pad.frame(0.5f);
    frames(1);
    EXPECT_FLOAT_EQ(Input::getAxisRaw("Mouse X"), app::GamepadGlue::lookDegreesPerSecond * 0.5f);
    pad.handle(axis(SDL_CONTROLLER_AXIS_RIGHTX, 0));
    pad.frame(0.5f);
    frames(1);
    EXPECT_FLOAT_EQ(Input::getAxisRaw("Mouse X"), 0.0f);
    // At rest the glue writes nothing: a touch look pad keeps what it set.
    Input::setAxis("Mouse X", 3.0f);
    pad.frame(0.5f);
    frames(1);
    EXPECT_FLOAT_EQ(Input::getAxisRaw("Mouse X"), 3.0f);
}

TEST_F(GamepadGlueTest, UnpluggingLetsGoOfWhatThePadHeldAndNothingElse) {
    // W goes straight to Input and not through the pad, so the removal below has no claim on it.
    Input::injectKey(Key::W, true);
    pad.handle(button(SDL_CONTROLLER_BUTTON_X, true));
    pad.handle(axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767));
    pad.handle(axis(SDL_CONTROLLER_AXIS_LEFTY, 32767));
    frames(1);
    SDL_Event removed{};
    removed.type = SDL_CONTROLLERDEVICEREMOVED;
    removed.cdevice.which = 7;
    pad.handle(removed);
    frames(1);
    EXPECT_FALSE(Input::getKey(Key::GamepadWest));
    EXPECT_FALSE(Input::getKey(Key::GamepadRightTrigger));
    EXPECT_FLOAT_EQ(Input::getAxisRaw("Gamepad Left Y"), 0.0f);
    EXPECT_TRUE(Input::getKey(Key::W)) << "the keyboard is not the pad's";
}

} // namespace
