/*
 * Routes window events to the engine's input module, its interface and the touch controls. The
 * left button drives a small pointer state: pointerDown() records the click target and any control
 * to drag, pointerMove() feeds that control, and pointerUp() lets it go and clicks if the release
 * lands on the same target. A click that focuses a text field makes it the receiver of the
 * keyboard until it loses focus. applyCursor() works the other way, carrying the engine's cursor
 * wishes to the window.
 */
#include "app/desktop/InputGlue.h"

#include "engine/input/Input.h"
#include "engine/input/Key.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiSystem.h"
#include "packages/touch/Joystick.h"
#include "packages/touch/TouchButton.h"
#include "packages/touch/TouchPad.h"

#include <optional>
#include <string>

namespace app {

namespace {

using engine::Vector2;

// Mouse motion in axis units per pixel, as the look code expects of a desktop mouse.
constexpr float mouseAxisPerPixel = 0.1f;

std::optional<engine::Key> keyOf(SDL_Keycode code) {
    switch (code) {
    case SDLK_LCTRL: return engine::Key::LeftControl;
    case SDLK_RCTRL: return engine::Key::RightControl;
    case SDLK_MINUS: return engine::Key::Minus;
    case SDLK_EQUALS: return engine::Key::Equals;
    case SDLK_LEFTBRACKET: return engine::Key::LeftBracket;
    case SDLK_RIGHTBRACKET: return engine::Key::RightBracket;
    case SDLK_BACKSLASH: return engine::Key::Backslash;
    case SDLK_SEMICOLON: return engine::Key::Semicolon;
    case SDLK_QUOTE: return engine::Key::Quote;
    case SDLK_COMMA: return engine::Key::Comma;
    case SDLK_PERIOD: return engine::Key::Period;
    case SDLK_SLASH: return engine::Key::Slash;
    case SDLK_BACKQUOTE: return engine::Key::BackQuote;
    // The keypad's Enter shares the main key's code, so game code sees one Return key.
    case SDLK_KP_ENTER: return engine::Key::Return;
    default: break;
    }
    // Letters, digits, function keys, arrows and the named keys: SDL's names ("Left Shift",
    // "Up", "Escape") are the engine's, give or take case and spaces.
    return engine::keyFromName(SDL_GetKeyName(code));
}

// SDL numbers the middle button before the right one, while here right is 1 and middle is 2. The
// -1 for other buttons tells handle() to inject nothing.
int mouseIndex(Uint8 sdlButton) {
    switch (sdlButton) {
    case SDL_BUTTON_LEFT: return 0;
    case SDL_BUTTON_RIGHT: return 1;
    case SDL_BUTTON_MIDDLE: return 2;
    case SDL_BUTTON_X1: return 3;
    case SDL_BUTTON_X2: return 4;
    default: return -1;
    }
}

// The system is looked up again at each use instead of being stored, so a change of world leaves
// no old pointer here. It is null without a current world, and callers check for that.
engine::UiSystem* uiSystem() {
    engine::World* world = engine::World::currentOrNull();
    return world ? world->findSystem<engine::UiSystem>() : nullptr;
}

// The nearest component of type T on `object` or above it that takes the pointer.
template <class T>
T* controlAbove(engine::SceneObject* object) {
    // A disabled control does not stop the climb: the search goes on to the parents and may find
    // an active one there.
    for (engine::SceneObject* o = object; o; o = o->parent())
        if (T* t = o->getComponent<T>(); t && t->isActiveAndEnabled()) return t;
    return nullptr;
}

void dragSlider(engine::Slider& slider, Vector2 point, Vector2 screen) {
    const auto* rt = dynamic_cast<const engine::RectTransform*>(&slider.transform());
    if (!rt) return;
    const engine::ScreenRect r = rt->screenRect(screen);
    // A track of no size counts as fraction 0 instead of dividing by zero. With a track from x =
    // 100 and 200 wide, a pointer at 150 gives 0.25 left to right and 0.75 right to left.
    auto fraction = [](float v, float from, float size) { return size > 0 ? (v - from) / size : 0.0f; };
    float t = 0;
    switch (slider.direction()) {
    case engine::SliderDirection::LeftToRight: t = fraction(point.x, r.x, r.width); break;
    case engine::SliderDirection::RightToLeft: t = 1 - fraction(point.x, r.x, r.width); break;
    case engine::SliderDirection::BottomToTop: t = fraction(point.y, r.y, r.height); break;
    case engine::SliderDirection::TopToBottom: t = 1 - fraction(point.y, r.y, r.height); break;
    }
    // The pointer may be dragged well past either end of the track, so the value is held within 0
    // to 1.
    slider.setNormalizedValue(t < 0 ? 0 : (t > 1 ? 1 : t));
}

} // namespace

void InputGlue::handle(const SDL_Event& event, float pixelScale, int width, int height) {
    const Vector2 screen{static_cast<float>(width), static_cast<float>(height)};
    // Window units, y down, to drawable pixels, y up (the interface's orientation).
    auto toScreen = [&](int x, int y) {
        // The height is already in drawable pixels, so only the event's coordinates are scaled.
        // With a height of 800 and a scale of 2, a window y of 100 becomes 800 - 200 = 600.
        return Vector2{static_cast<float>(x) * pixelScale, static_cast<float>(height) - static_cast<float>(y) * pixelScale};
    };
    // This comes before the dispatch, so a key press that a text field swallows still counts as
    // keyboard use.
    noteHands(event);
    switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: key(event.key); break;
    case SDL_TEXTINPUT:
        // focusedField_ keeps its field after focus has gone, so the focus is asked for again
        // before text is added; otherwise typing would go on into a closed field.
        if (auto* field = dynamic_cast<engine::InputField*>(focusedField_.get()); field && field->isFocused())
            field->appendText(event.text.text);
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        const bool down = event.type == SDL_MOUSEBUTTONDOWN;
        if (const int index = mouseIndex(event.button.button); index >= 0) engine::Input::injectMouseButton(index, down);
        // The other buttons end here: they reach the input module but neither press nor release
        // the interface.
        if (event.button.button != SDL_BUTTON_LEFT) break;
        const Vector2 p = toScreen(event.button.x, event.button.y);
        if (down) pointerDown(p, screen);
        else pointerUp(p, screen);
        break;
    }
    case SDL_MOUSEMOTION:
        // A locked cursor looks around; a free one is a pointer (the touch look pad, dragged with
        // it, does the looking then).
        if (engine::Input::cursorLockState() == engine::CursorLockMode::Locked)
            engine::Input::injectMouseDelta({static_cast<float>(event.motion.xrel) * mouseAxisPerPixel,
                                             -static_cast<float>(event.motion.yrel) * mouseAxisPerPixel});
        if (pointerHeld_) pointerMove(toScreen(event.motion.x, event.motion.y), screen);
        // A free pointer shows which control it is over; a locked one points at nothing.
        if (uiSystem())
            engine::ui::pointerMoved(engine::Input::cursorLockState() == engine::CursorLockMode::Locked
                                         ? std::nullopt
                                         : std::optional<Vector2>(toScreen(event.motion.x, event.motion.y)),
                                     screen);
        break;
    case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_LEAVE && uiSystem()) engine::ui::pointerMoved(std::nullopt, screen);
        break;
    case SDL_MOUSEWHEEL:
        engine::Input::injectScroll({static_cast<float>(event.wheel.x), static_cast<float>(event.wheel.y)});
        break;
    default: break;
    }
}

// Which hands the player uses, for the touch controls: a finger shows them, keys and the mouse
// fade them out. SDL also reports a finger as the mouse; those copies are not the mouse's.
void InputGlue::noteHands(const SDL_Event& event) {
    switch (event.type) {
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION: engine::Input::noteInputKind(engine::InputKind::Touch); break;
    case SDL_KEYDOWN: engine::Input::noteInputKind(engine::InputKind::Keyboard); break;
    case SDL_MOUSEBUTTONDOWN:
        if (event.button.which != SDL_TOUCH_MOUSEID) engine::Input::noteInputKind(engine::InputKind::Mouse);
        break;
    case SDL_MOUSEMOTION:
        if (event.motion.which != SDL_TOUCH_MOUSEID) engine::Input::noteInputKind(engine::InputKind::Mouse);
        break;
    case SDL_MOUSEWHEEL:
        if (event.wheel.which != SDL_TOUCH_MOUSEID) engine::Input::noteInputKind(engine::InputKind::Mouse);
        break;
    default: break;
    }
}

// The result says whether the field took the key, and it is true for releases and for keys that do
// nothing here. Characters arrive separately as SDL_TEXTINPUT, so only the editing and closing
// keys are handled. The Enter or Escape press that closes the field is itself consumed, so it does
// not also reach the game.
bool InputGlue::typingIntoField(const SDL_KeyboardEvent& e) {
    auto* field = dynamic_cast<engine::InputField*>(focusedField_.get());
    if (!field || !field->isFocused()) return false;
    // While a text field is focused the keyboard writes into it and moves nothing else.
    if (e.type == SDL_KEYDOWN) {
        if (e.keysym.sym == SDLK_BACKSPACE) field->backspace();
        else if (e.keysym.sym == SDLK_RETURN || e.keysym.sym == SDLK_KP_ENTER || e.keysym.sym == SDLK_ESCAPE)
            field->deactivateInputField();
    }
    return true;
}

void InputGlue::key(const SDL_KeyboardEvent& e) {
    // Auto-repeat is dropped before anything else, so a held key counts as one press, for a text
    // field's Backspace as well.
    if (e.repeat) return;
    if (typingIntoField(e)) return;
    if (const auto k = keyOf(e.keysym.sym)) engine::Input::injectKey(*k, e.type == SDL_KEYDOWN);
}

void InputGlue::focusChanged(bool focused) {
    // Keys held when the window loses focus would never see their release.
    if (!focused) engine::Input::releaseAll();
    // The zero-sized screen marks this as a cancelled press: pointerUp() lets go of the dragged
    // control but stops before the click when screen.x is not positive.
    if (!focused && pointerHeld_) pointerUp({-1, -1}, {0, 0});
}

void InputGlue::pointerDown(Vector2 point, Vector2 screen) {
    pointerHeld_ = true;
    // Both are cleared before the check for an interface, so a press without one leaves no old
    // target for the release to act on.
    pressed_.reset();
    dragged_.reset();
    engine::UiSystem* ui = uiSystem();
    if (!ui) return;
    // Two lookups serve two purposes: this one fixes the click target that pointerUp() compares
    // with, while graphicAt() below gives the object from which the search for a draggable control
    // climbs.
    pressed_ = engine::ui::hitTest(point, screen);
    engine::ui::pointerPressed(point, screen);
    engine::SceneObject* under = ui->graphicAt(point, screen);
    // A press elsewhere ends typing into the focused field.
    if (auto* field = dynamic_cast<engine::InputField*>(focusedField_.get());
        field && field->isFocused() && pressed_.get() != &field->sceneObject())
        field->deactivateInputField();
    if (!under) return;
    if (auto* slider = controlAbove<engine::Slider>(under); slider && slider->isInteractable()) {
        dragged_ = slider;
        // The value jumps to the pressed point at once, without waiting for the first motion. The
        // slider also goes before the touch controls, so one that can be used takes the press
        // alone.
        dragSlider(*slider, point, screen);
        return;
    }
    if (auto* b = controlAbove<packages::TouchButton>(under)) {
        dragged_ = b;
        b->onPointerDown();
    } else if (auto* pad = controlAbove<packages::TouchPad>(under)) {
        dragged_ = pad;
        pad->onPointerDown(point);
    } else if (auto* stick = controlAbove<packages::Joystick>(under)) {
        dragged_ = stick;
        stick->onPointerDown(point);
    }
}

void InputGlue::pointerMove(Vector2 point, Vector2 screen) {
    engine::Behaviour* held = dragged_.get();
    if (!held) return;
    // dragged_ is held as a plain Behaviour, so the casts find out which kind it is. A touch
    // button has no case here because moving the pointer does not concern it.
    if (auto* slider = dynamic_cast<engine::Slider*>(held)) dragSlider(*slider, point, screen);
    if (auto* pad = dynamic_cast<packages::TouchPad*>(held)) pad->onDrag(point);
    if (auto* stick = dynamic_cast<packages::Joystick*>(held)) stick->onDrag(point);
}

void InputGlue::pointerUp(Vector2 point, Vector2 screen) {
    pointerHeld_ = false;
    // The control is taken out before the member is cleared, so its release handler runs with
    // nothing marked as dragged. With nothing held, the casts below give null and are passed over.
    engine::Behaviour* held = dragged_.get();
    dragged_.reset();
    if (auto* b = dynamic_cast<packages::TouchButton*>(held)) b->onPointerUp();
    if (auto* pad = dynamic_cast<packages::TouchPad*>(held)) pad->onPointerUp();
    if (auto* stick = dynamic_cast<packages::Joystick*>(held)) stick->onPointerUp();
    if (uiSystem()) engine::ui::pointerReleased();
    // A click is a press and a release over the same control.
    engine::SceneObject* pressed = pressed_.get();
    // Clearing the target before the click means that code run by the click finds no press still
    // pending.
    pressed_.reset();
    if (!pressed || screen.x <= 0 || !uiSystem()) return;
    if (engine::ui::hitTest(point, screen) != pressed) return;
    engine::ui::click(*pressed);
    // Focus is read after the click, so a field that has just gained it becomes the one typed
    // into.
    if (auto* field = pressed->getComponent<engine::InputField>(); field && field->isFocused()) focusedField_ = field;
}

bool InputGlue::typing() const {
    const auto* field = dynamic_cast<const engine::InputField*>(focusedField_.get());
    return field && field->isFocused();
}

void InputGlue::applyCursor(SDL_Window* window) {
    const engine::CursorLockMode mode = engine::Input::cursorLockState();
    const bool relative = mode == engine::CursorLockMode::Locked;
    // SDL is told about relative mode and cursor visibility only when they differ from what was
    // last applied, whereas the grab is set again on each call. A locked cursor is hidden even if
    // the engine asks for a visible one.
    if (relative != relative_) {
        SDL_SetRelativeMouseMode(relative ? SDL_TRUE : SDL_FALSE);
        relative_ = relative;
    }
    SDL_SetWindowGrab(window, mode == engine::CursorLockMode::Confined ? SDL_TRUE : SDL_FALSE);
    const bool hidden = !engine::Input::cursorVisible() || relative;
    if (hidden != cursorHidden_) {
        SDL_ShowCursor(hidden ? SDL_DISABLE : SDL_ENABLE);
        cursorHidden_ = hidden;
    }
}

} // namespace app
