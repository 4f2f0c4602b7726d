#pragma once

#include "engine/input/CursorLockMode.h"
#include "engine/input/InputActionPhase.h"
#include "engine/input/InputModality.h"
#include "engine/input/InputValue.h"
#include "engine/input/Key.h"
#include "engine/math/Vector2.h"

#include <string_view>

namespace engine {

class InputSystem;

// Sees everything fed to the input module, as it is fed (a recording of the run): one observer at a time.
class InputObserver {
public:
    virtual ~InputObserver() = default;
    virtual void key(Key key, bool down) = 0;
    virtual void mouseDelta(Vector2 delta) = 0;
    virtual void scroll(Vector2 notches) = 0;
    virtual void axis(std::string_view name, float value) = 0;
    virtual void onScreenControl(std::string_view name, InputValue value) = 0;
    virtual void action(std::string_view name, InputActionPhase phase, InputValue value) = 0;
    virtual void releaseAll() = 0;
};

// The player's input as game code reads it, and the one way anything feeds it.
//
// Reading (any time; every frame sees the state its input step made):
//   getKey / getKeyDown / getKeyUp by name ("Space", "w", "Escape", "LeftShift", "Mouse0");
//   down and up are true only in the frame the key changed.
//   getAxisRaw / getAxis by name: "Horizontal", "Vertical", "Mouse X", "Mouse Y",
//   "Mouse ScrollWheel", and any axis a scenario or a touch control sets.
//   cursorLockState.
//
// Feeding (the desktop front end from its window events, the scenario runner from its `key`,
// `axis` and `action` lines, the touch package from its controls; no window needed):
//   injectKey(name, down)           queued; takes effect in the next frame's input step
//   injectMouseButton(index, down)  the same for "Mouse0".."Mouse4"
//   injectMouseDelta(delta)         adds to this frame's "Mouse X"/"Mouse Y" (axis units: the
//                                   front end scales pixels; +y is up)
//   injectScroll(notches)           adds to this frame's wheel ("Mouse ScrollWheel" is y)
//   setAxis(name, value)            held until set again; adds to what devices give the axis
//   setOnScreenControl(name, value) queued; the value of a named on-screen control that
//                                   action bindings `{onScreen: name}` read
//   injectAction(name, phase[, value]) queued; delivered to the routes of that action in the
//                                   next input step, in order with the other changes
//   releaseAll()                    queued; every held key goes up (focus lost)
//   setCursorLockState(mode)        at once; the front end reads it back
// Feeding functions report bad names to the console and return false; nothing is queued then.
class Input {
public:
    // --- keys ---
    static bool getKey(std::string_view name);
    static bool getKeyDown(std::string_view name);
    static bool getKeyUp(std::string_view name);
    static bool getKey(Key key);
    static bool getKeyDown(Key key);
    static bool getKeyUp(Key key);
    static bool getMouseButton(int button);
    static bool getMouseButtonDown(int button);
    static bool getMouseButtonUp(int button);
    static bool anyKey();
    static bool anyKeyDown();

    // --- axes ---
    static float getAxisRaw(std::string_view name);
    // The same value as getAxisRaw: no smoothing is applied to any axis.
    static float getAxis(std::string_view name);
    static Vector2 mouseScrollDelta();

    // --- cursor ---
    static CursorLockMode cursorLockState();
    static void setCursorLockState(CursorLockMode mode);
    static bool cursorVisible();
    static void setCursorVisible(bool visible);

    // --- feeding ---
    static bool injectKey(std::string_view name, bool down);
    static void injectKey(Key key, bool down);
    static bool injectMouseButton(int button, bool down);
    static void injectMouseDelta(Vector2 delta);
    static void injectScroll(Vector2 notches);
    static bool setAxis(std::string_view name, float value);
    static bool setOnScreenControl(std::string_view name, float value);
    static bool setOnScreenControl(std::string_view name, Vector2 value);
    static bool injectAction(std::string_view action, InputActionPhase phase);
    static bool injectAction(std::string_view action, InputActionPhase phase, float value);
    static bool injectAction(std::string_view action, InputActionPhase phase, Vector2 value);
    static void releaseAll();
    // --- which hands play: the front ends (and the scenario runner) say where each input came
    // from, and the touch controls show while the last one was a finger ---
    static void noteInputKind(InputKind kind);
    // Whether the device has a touch screen (the front end says; a run without a window has one).
    static void setTouchScreen(bool present);
    // 1: the touch controls fully shown, 0: faded out (InputModality::fadeSeconds, unscaled time).
    static float touchControlsShown();

    // The observer of everything fed from now on (nullptr: none). The caller keeps it alive while set.
    static void setObserver(InputObserver* observer);

    // Whether an active InputRouter reads or routes an action of this name (for runners that
    // want to refuse an unknown action before queueing it).
    static bool hasAction(std::string_view action);
    static bool isKeyName(std::string_view name);

    // The running world's input, created by the first feeding call (reading never creates it);
    // nullptr when no world runs.
    static InputSystem* system();
};

} // namespace engine
