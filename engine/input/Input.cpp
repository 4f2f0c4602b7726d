/*
 * Static front for the running world's InputSystem, split into a reading side and a feeding side.
 * Reads go through reading(), which only finds an existing system and otherwise falls back to a
 * neutral value; feeds go through feeding(), which creates the system on demand and reports an
 * error when no world runs. Keys, on-screen values and actions are queued on the device, and what
 * was fed is then passed to the one global observer, so input that was refused is never observed.
 * Names are turned into keys or ids before the device sees them, except for actions, which go by
 * name.
 */
#include "engine/input/Input.h"

#include "engine/input/InputSystem.h"
#include "engine/log/Console.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"

#include <optional>
#include <string>

namespace engine {

namespace {

// Not owned, and shared by all worlds: it stays set when the current world changes, until
// setObserver replaces it. Null means nobody is watching, so it is tested before each use.
InputObserver* observer = nullptr;

// Feeding without a running world is a mistake of the caller; reading gives neutral values.
InputSystem* feeding(std::string_view what) {
    // system() adds the module to the world if it is not there yet, which is why only the feeding
    // side may come through here.
    InputSystem* s = Input::system();
    if (!s) Console::error("Input." + std::string(what) + ": no World is running");
    return s;
}

// Feeding an entry (an axis, a control, an action) that is looked up by its name, which must be given.
InputSystem* feedingNamed(std::string_view what, std::string_view name, std::string_view entry) {
    // The world is checked before the name, so a call that is wrong in both ways gives one
    // message, not two.
    InputSystem* s = feeding(what);
    if (s && name.empty()) {
        Console::error("Input." + std::string(what) + ": the " + std::string(entry) + " needs a name");
        return nullptr;
    }
    return s;
}

// Reading never creates the input: a query from inside another module's step (an animation
// event, a tween's completion) must not add a module to the world while it walks them. Until
// something is fed there is nothing to read anyway.
InputSystem* reading() {
    World* w = World::currentOrNull();
    return w ? w->findSystem<InputSystem>() : nullptr;
}

// The key a name stands for, or none (an unknown name is reported once); none while nothing is fed.
std::optional<Key> readKey(std::string_view name) {
    InputSystem* s = reading();
    if (!s) return std::nullopt;
    // Reached only once the input exists, so a misspelled key goes unreported until then. After
    // that the message comes once rather than in every frame that polls the key.
    auto key = keyFromName(name);
    if (!key) s->reportOnce("Input: unknown key '" + std::string(name) + "'");
    return key;
}

std::optional<Key> mouseKey(int button) {
    // Key::Mouse0 to Key::Mouse4 must stay consecutive in the enum, since button 2 becomes the
    // value of Mouse0 plus 2. Anything outside 0 to 4 gives no key instead of a cast to some
    // unrelated one.
    if (button < 0 || button > 4) return std::nullopt;
    return static_cast<Key>(static_cast<int>(Key::Mouse0) + button);
}

} // namespace

InputSystem* Input::system() {
    World* w = World::currentOrNull();
    // Creates the system when it is missing, unlike findSystem in reading().
    return w ? &w->system<InputSystem>() : nullptr;
}

bool Input::getKey(std::string_view name) {
    auto k = readKey(name);
    // An unknown name reads as not held. A known one goes on to the Key overload, which does the
    // device query.
    return k && getKey(*k);
}
bool Input::getKeyDown(std::string_view name) {
    auto k = readKey(name);
    return k && getKeyDown(*k);
}
bool Input::getKeyUp(std::string_view name) {
    auto k = readKey(name);
    return k && getKeyUp(*k);
}
bool Input::getKey(Key key) {
    InputSystem* s = reading();
    return s && s->device().key(key);
}
bool Input::getKeyDown(Key key) {
    InputSystem* s = reading();
    return s && s->device().keyDown(key);
}
bool Input::getKeyUp(Key key) {
    InputSystem* s = reading();
    return s && s->device().keyUp(key);
}
bool Input::getMouseButton(int button) {
    // A button out of range quietly reads as false; only injectMouseButton reports it.
    auto k = mouseKey(button);
    return k && getKey(*k);
}
bool Input::getMouseButtonDown(int button) {
    auto k = mouseKey(button);
    return k && getKeyDown(*k);
}
bool Input::getMouseButtonUp(int button) {
    auto k = mouseKey(button);
    return k && getKeyUp(*k);
}
bool Input::anyKey() {
    InputSystem* s = reading();
    return s && s->device().anyKey();
}
bool Input::anyKeyDown() {
    InputSystem* s = reading();
    return s && s->device().anyKeyDown();
}

float Input::getAxisRaw(std::string_view name) {
    InputSystem* s = reading();
    if (!s) return 0.0f;
    const int id = s->device().findAxis(name);
    // A negative id means the device knows no such axis. Game code tends to ask every frame, so
    // this is reported once and reads as 0, like an axis at rest.
    if (id < 0) {
        s->reportOnce("Input: no axis named '" + std::string(name) +
                      "' (Horizontal, Vertical, Mouse X, Mouse Y, Mouse ScrollWheel, or one set with setAxis)");
        return 0.0f;
    }
    return s->device().axisRaw(id);
}
float Input::getAxis(std::string_view name) { return getAxisRaw(name); }

Vector2 Input::mouseScrollDelta() {
    InputSystem* s = reading();
    return s ? s->device().scrollDelta() : Vector2{};
}

CursorLockMode Input::cursorLockState() {
    InputSystem* s = reading();
    return s ? s->device().cursorLockState() : CursorLockMode::None;
}
void Input::setCursorLockState(CursorLockMode mode) {
    if (InputSystem* s = feeding("setCursorLockState")) s->device().setCursorLockState(mode);
}
bool Input::cursorVisible() {
    InputSystem* s = reading();
    // With no input yet the cursor counts as visible, so the test is inverted compared with the
    // other reads.
    return !s || s->device().cursorVisible();
}
void Input::setCursorVisible(bool visible) {
    if (InputSystem* s = feeding("setCursorVisible")) s->device().setCursorVisible(visible);
}

bool Input::injectKey(std::string_view name, bool down) {
    InputSystem* s = feeding("injectKey");
    if (!s) return false;
    // An unknown name returns before anything is queued, and the observer is not told either.
    auto k = keyFromName(name);
    if (!k) {
        Console::error("Input.injectKey: unknown key '" + std::string(name) +
                       "' (keys are named like Space, W, Alpha1, Escape, LeftShift, UpArrow, Mouse0)");
        return false;
    }
    s->device().queueKey(*k, down);
    // The observer gets the resolved Key, not the name, so both injectKey overloads look the same
    // to it.
    if (observer) observer->key(*k, down);
    return true;
}
void Input::injectKey(Key key, bool down) {
    if (InputSystem* s = feeding("injectKey")) {
        s->device().queueKey(key, down);
        if (observer) observer->key(key, down);
    }
}
bool Input::injectMouseButton(int button, bool down) {
    // Checked before the world, unlike in injectKey: a bad button is reported as such even when no
    // world runs.
    auto k = mouseKey(button);
    if (!k) {
        Console::error("Input.injectMouseButton: no mouse button " + std::to_string(button) + " (0 to 4)");
        return false;
    }
    InputSystem* s = feeding("injectMouseButton");
    if (s) s->device().queueKey(*k, down);
    if (s && observer) observer->key(*k, down);
    // True means the change was queued, not that it has taken effect: the key state changes in a
    // later input step.
    return s != nullptr;
}
void Input::injectMouseDelta(Vector2 delta) {
    if (InputSystem* s = feeding("injectMouseDelta")) {
        // Added to what has already come in, so two calls with x of 2 and 3 in one frame move the
        // axis by 5.
        s->device().addMouseDelta(delta);
        if (observer) observer->mouseDelta(delta);
    }
}
void Input::injectScroll(Vector2 notches) {
    if (InputSystem* s = feeding("injectScroll")) {
        s->device().addScroll(notches);
        if (observer) observer->scroll(notches);
    }
}

bool Input::setAxis(std::string_view name, float value) {
    InputSystem* s = feedingNamed("setAxis", name, "axis");
    if (!s) return false;
    InputDevice& d = s->device();
    // axisId is used without the id < 0 test that getAxisRaw makes on findAxis: a name the device
    // has not met is no error when feeding.
    d.setAxis(d.axisId(name), value);
    // The observer receives the caller's string_view, so it must copy the name if it keeps it
    // after the call.
    if (observer) observer->axis(name, value);
    return true;
}

namespace {
bool queueOnScreen(std::string_view name, InputValue value) {
    // Both setOnScreenControl overloads end up here, so the error names the public function.
    InputSystem* s = feedingNamed("setOnScreenControl", name, "control");
    if (!s) return false;
    InputDevice& d = s->device();
    d.queueOnScreen(d.onScreenId(name), value);
    if (observer) observer->onScreenControl(name, value);
    return true;
}

bool queueAction(std::string_view action, InputActionPhase phase, InputValue value) {
    InputSystem* s = feedingNamed("injectAction", action, "action");
    if (!s) return false;
    s->device().queueAction(action, phase, value);
    // Told after queueing and in the same order as the calls, so an observer that writes down what
    // it sees keeps the order of the feed.
    if (observer) observer->action(action, phase, value);
    return true;
}
} // namespace

bool Input::setOnScreenControl(std::string_view name, float value) {
    return queueOnScreen(name, InputValue::axis(value));
}
bool Input::setOnScreenControl(std::string_view name, Vector2 value) {
    return queueOnScreen(name, InputValue::vector(value));
}

bool Input::injectAction(std::string_view action, InputActionPhase phase) {
    // A button's value: pressed while it starts or performs, released when cancelled.
    return queueAction(action, phase, InputValue::axis(phase == InputActionPhase::Cancelled ? 0.0f : 1.0f));
}
bool Input::injectAction(std::string_view action, InputActionPhase phase, float value) {
    return queueAction(action, phase, InputValue::axis(value));
}
bool Input::injectAction(std::string_view action, InputActionPhase phase, Vector2 value) {
    return queueAction(action, phase, InputValue::vector(value));
}

void Input::releaseAll() {
    if (InputSystem* s = feeding("releaseAll")) {
        s->device().queueReleaseAll();
        if (observer) observer->releaseAll();
    }
}

void Input::noteInputKind(InputKind kind) {
    // Uses unscaled time, the same clock touchControlsShown() reads; the two must agree or the
    // fade would be measured between unrelated times. The observer is not told of input kinds.
    if (InputSystem* s = feeding("noteInputKind")) s->modality().note(kind, Time::unscaledTime());
}
void Input::setTouchScreen(bool present) {
    if (InputSystem* s = feeding("setTouchScreen")) s->modality().setTouchScreen(present);
}
float Input::touchControlsShown() {
    InputSystem* s = reading();
    // Before anything is fed the touch controls count as fully shown.
    return s ? s->modality().touchShown(Time::unscaledTime()) : 1.0f;
}

void Input::setObserver(InputObserver* o) { observer = o; }

bool Input::hasAction(std::string_view action) {
    InputSystem* s = reading();
    // False also while no input exists, so a runner that refuses unknown actions needs the system
    // to be there first.
    return s && s->hasAction(action);
}

// Needs no world and reports nothing, so it can check names ahead of a run.
bool Input::isKeyName(std::string_view name) { return keyFromName(name).has_value(); }

} // namespace engine
