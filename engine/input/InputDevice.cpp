/*
 * Holds the input state that a frame reads, and the queue of changes leading up to it. The queue
 * methods only append; beginFrame hands over the batch, and apply turns key and control changes
 * into state. Mouse motion and wheel bypass the queue and are summed until beginFrame. Press,
 * release and motion queries compare a stored frame number with Time::frameCount(), so nothing has
 * to be reset when a frame ends. Axes and on-screen controls are addressed by their position in a
 * vector.
 */
#include "engine/input/InputDevice.h"

#include "engine/time/Time.h"

#include <algorithm>

namespace engine {

namespace {

// The place of the entry called `name` among the axes or on-screen controls, or -1.
template <class Entry>
int findNamed(const std::vector<Entry>& entries, std::string_view name) {
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (entries[i].name == name) return static_cast<int>(i);
    return -1;
}

// The same, adding a new entry at rest when there is none of that name yet.
template <class Entry>
int namedId(std::vector<Entry>& entries, std::string_view name) {
    if (int id = findNamed(entries, name); id >= 0) return id;
    // The id is the position, and entries are only ever appended, so an id stays valid for the
    // device's lifetime.
    entries.push_back({std::string(name), {}});
    return static_cast<int>(entries.size() - 1);
}

} // namespace

InputDevice::InputDevice() {
    // Frame 0 would match a zero stamp, so -1, which thisFrame rejects, stands for a key that has
    // not changed yet.
    downFrame_.fill(-1);
    upFrame_.fill(-1);
    // The order must match BuiltInAxis, because axisRaw switches on these positions.
    for (const char* name : {"Horizontal", "Vertical", "Mouse X", "Mouse Y", "Mouse ScrollWheel"})
        axes_.push_back({name, 0.0f});
    queue_.reserve(32);
    processing_.reserve(32);
}

// Edges are stamped with the frame they happened in, so they read true for exactly that frame
// (and never in the fixed steps of the next one, which run before its input step).
bool InputDevice::thisFrame(std::int64_t stamp) const { return stamp >= 0 && stamp == Time::frameCount(); }

bool InputDevice::keyDown(Key k) const { return thisFrame(downFrame_[index(k)]); }
bool InputDevice::keyUp(Key k) const { return thisFrame(upFrame_[index(k)]); }

bool InputDevice::anyKey() const {
    return std::any_of(held_.begin(), held_.end(), [](bool h) { return h; });
}

bool InputDevice::anyKeyDown() const {
    return std::any_of(downFrame_.begin(), downFrame_.end(), [this](std::int64_t f) { return thisFrame(f); });
}

int InputDevice::findAxis(std::string_view name) const { return findNamed(axes_, name); }
int InputDevice::axisId(std::string_view name) { return namedId(axes_, name); }

// Two keys for one direction count once and opposite directions cancel: D with the right arrow
// gives 1, D with A gives 0.
float InputDevice::keyAxis(Key plus, Key plusAlt, Key minus, Key minusAlt) const {
    const float p = (key(plus) || key(plusAlt)) ? 1.0f : 0.0f;
    const float m = (key(minus) || key(minusAlt)) ? 1.0f : 0.0f;
    return p - m;
}

float InputDevice::axisRaw(int id) const {
    const float held = axes_[static_cast<std::size_t>(id)].held;
    switch (id) {
    case Horizontal:
        // A set value of 0.5 with D held sums to 1.5 and is cut to 1; the mouse axes below are not
        // limited.
        return std::clamp(held + keyAxis(Key::D, Key::RightArrow, Key::A, Key::LeftArrow), -1.0f, 1.0f);
    case Vertical:
        return std::clamp(held + keyAxis(Key::W, Key::UpArrow, Key::S, Key::DownArrow), -1.0f, 1.0f);
    case MouseX: return held + mouseDelta().x;
    case MouseY: return held + mouseDelta().y;
    case MouseScrollWheel: return held + scrollDelta().y;
    default: return held;
    }
}

Vector2 InputDevice::mouseDelta() const { return thisFrame(deltaFrame_) ? delta_ : Vector2{}; }
Vector2 InputDevice::scrollDelta() const { return thisFrame(deltaFrame_) ? scroll_ : Vector2{}; }

int InputDevice::findOnScreen(std::string_view name) const { return findNamed(controls_, name); }
int InputDevice::onScreenId(std::string_view name) { return namedId(controls_, name); }

void InputDevice::queueKey(Key k, bool down) {
    InputEvent e;
    e.type = InputEvent::Type::Key;
    e.key = k;
    e.down = down;
    queue_.push_back(std::move(e));
}

void InputDevice::queueOnScreen(int id, InputValue value) {
    InputEvent e;
    e.type = InputEvent::Type::OnScreen;
    e.control = id;
    e.value = value;
    queue_.push_back(std::move(e));
}

void InputDevice::queueAction(std::string_view action, InputActionPhase phase, InputValue value) {
    InputEvent e;
    e.type = InputEvent::Type::Action;
    e.action = std::string(action);
    e.phase = phase;
    e.value = value;
    queue_.push_back(std::move(e));
}

void InputDevice::queueReleaseAll() {
    InputEvent e;
    e.type = InputEvent::Type::ReleaseAll;
    queue_.push_back(std::move(e));
}

std::vector<InputEvent>& InputDevice::beginFrame(std::int64_t frame) {
    delta_ = pendingDelta_;
    scroll_ = pendingScroll_;
    pendingDelta_ = {};
    pendingScroll_ = {};
    deltaFrame_ = frame;
    // Cleared before the swap, so queue_ gets back an empty vector, and changes queued by
    // callbacks never touch the batch being walked.
    processing_.clear();
    processing_.swap(queue_);
    return processing_;
}

void InputDevice::apply(const InputEvent& e, std::int64_t frame) {
    switch (e.type) {
    case InputEvent::Type::Key: {
        const std::size_t k = index(e.key);
        if (held_[k] == e.down) return; // a repeat of the state it is in changes nothing
        // A press and release applied in one frame leave the key up with both stamps set, so
        // keyDown and keyUp are both true in it.
        held_[k] = e.down;
        (e.down ? downFrame_ : upFrame_)[k] = frame;
        return;
    }
    case InputEvent::Type::OnScreen:
        if (e.control >= 0 && static_cast<std::size_t>(e.control) < controls_.size())
            controls_[static_cast<std::size_t>(e.control)].value = e.value;
        return;
    case InputEvent::Type::ReleaseAll:
        // Only held keys get a release stamp; set axis values and on-screen values stay as they
        // are.
        for (std::size_t k = 0; k < keyCount; ++k)
            if (held_[k]) {
                held_[k] = false;
                upFrame_[k] = frame;
            }
        return;
    case InputEvent::Type::Action: return; // delivered by the InputSystem
    }
}

} // namespace engine
