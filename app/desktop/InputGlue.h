#pragma once

#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"

#include <SDL.h>

namespace engine {
class Behaviour;
class Object;
class SceneObject;
} // namespace engine

namespace app {

// Everything the player's hands do in the window, handed to the engine: keys, mouse buttons,
// motion (while the cursor is locked) and wheel to the input module (W/A/S/D then move the on-screen joystick, Escape is the
// back key); pointer presses to the interface (buttons through the same event system as
// ui::click, sliders dragged, text fields focused and typed into) and to the touch controls
// (held buttons, the look pad, the joystick); and the cursor lock the input module asks for
// back into the window. Each event also says which hands play (a finger, or keys and mouse), so
// the touch controls show or fade.
class InputGlue {
public:
    // `pixelScale`: drawable pixels per window unit; `height`: the drawable height in pixels.
    void handle(const SDL_Event& event, float pixelScale, int width, int height);
    void focusChanged(bool focused);
    // Whether a text field is being typed into (its caret blinks).
    bool typing() const;
    // Once a frame: relative mouse mode while the cursor is locked, shown or hidden.
    void applyCursor(SDL_Window* window);

private:
    void noteHands(const SDL_Event& event);
    void key(const SDL_KeyboardEvent& e);
    void pointerDown(engine::Vector2 point, engine::Vector2 screen);
    void pointerMove(engine::Vector2 point, engine::Vector2 screen);
    void pointerUp(engine::Vector2 point, engine::Vector2 screen);
    bool typingIntoField(const SDL_KeyboardEvent& e);

    engine::Ref<engine::SceneObject> pressed_;    // where the left button went down (its click target)
    engine::Ref<engine::Behaviour> dragged_;      // a slider or touch control held by the pointer
    engine::Ref<engine::Behaviour> focusedField_; // the text field typed into
    bool pointerHeld_ = false;
    bool relative_ = false;
    bool cursorHidden_ = false;
};

} // namespace app
