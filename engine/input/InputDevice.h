#pragma once

#include "engine/input/CursorLockMode.h"
#include "engine/input/InputActionPhase.h"
#include "engine/input/InputValue.h"
#include "engine/input/Key.h"
#include "engine/math/Vector2.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// One change fed to the input: by the desktop front end from its window events, by the
// scenario runner from `key`/`action` lines, by the touch package from its on-screen controls.
// Changes queue up and take effect together in the input step of the next frame.
struct InputEvent {
    enum class Type { Key, OnScreen, Action, ReleaseAll };
    Type type = Type::Key;
    Key key = Key::Space;          // Key
    bool down = false;             // Key
    int control = -1;              // OnScreen: the control's id
    InputValue value;              // OnScreen, Action
    InputActionPhase phase = InputActionPhase::Performed; // Action
    std::string action;            // Action
};

// The state of the player's devices as the frame sees it: keys and mouse buttons, the mouse's
// motion and wheel, named axes, the on-screen controls and the cursor lock. Owned by the
// world's InputSystem; game code reads it through Input.
class InputDevice {
public:
    // The axes that always exist, with their ids.
    enum BuiltInAxis : int { Horizontal, Vertical, MouseX, MouseY, MouseScrollWheel, BuiltInAxisCount };

    InputDevice();

    // --- keys: held, went down in this frame, went up in this frame ---
    bool key(Key k) const { return held_[index(k)]; }
    bool keyDown(Key k) const;
    bool keyUp(Key k) const;
    bool anyKey() const;
    bool anyKeyDown() const;

    // --- axes ---
    // "Horizontal"/"Vertical": A/D and S/W (and the arrows) as -1, 0 or 1, plus any value set;
    // "Mouse X"/"Mouse Y": this frame's mouse motion plus any value set (look areas set them);
    // "Mouse ScrollWheel": this frame's wheel plus any value set; other names: the value set.
    // The result of the two keyboard axes is limited to -1..1.
    int findAxis(std::string_view name) const;   // -1 when no such axis exists
    int axisId(std::string_view name);           // creates the axis when needed
    float axisRaw(int id) const;
    const std::string& axisName(int id) const { return axes_[static_cast<std::size_t>(id)].name; }
    // The value is held until it is set again (applies at once, not queued).
    void setAxis(int id, float value) { axes_[static_cast<std::size_t>(id)].held = value; }

    Vector2 mouseDelta() const;  // this frame's motion, in axis units
    Vector2 scrollDelta() const; // this frame's wheel (x sideways, y forward), in notches

    // --- on-screen controls, by name ---
    int findOnScreen(std::string_view name) const;
    int onScreenId(std::string_view name);
    InputValue onScreen(int id) const { return controls_[static_cast<std::size_t>(id)].value; }

    // --- cursor ---
    CursorLockMode cursorLockState() const { return lock_; }
    void setCursorLockState(CursorLockMode mode) { lock_ = mode; }
    bool cursorVisible() const { return cursorVisible_; }
    void setCursorVisible(bool visible) { cursorVisible_ = visible; }

    // --- injection (queued until the next input step) ---
    void queueKey(Key k, bool down);
    void queueOnScreen(int id, InputValue value);
    void queueAction(std::string_view action, InputActionPhase phase, InputValue value);
    void queueReleaseAll();
    // Motion and wheel add up until the next input step, where they become that frame's values.
    void addMouseDelta(Vector2 delta) { pendingDelta_ += delta; }
    void addScroll(Vector2 notches) { pendingScroll_ += notches; }

    // --- the input step (InputSystem) ---
    // Hands over the queued changes (the queue starts empty again; changes made while they are
    // processed wait for the next frame) and makes the motion gathered so far this frame's.
    std::vector<InputEvent>& beginFrame(std::int64_t frame);
    // Applies one queued change other than an action.
    void apply(const InputEvent& event, std::int64_t frame);
    // Done with the changes handed over by beginFrame.
    void endFrame() { processing_.clear(); }

private:
    struct Axis {
        std::string name;
        float held = 0.0f;
    };
    struct Control {
        std::string name;
        InputValue value;
    };
    static std::size_t index(Key k) { return static_cast<std::size_t>(k); }
    float keyAxis(Key plus, Key plusAlt, Key minus, Key minusAlt) const;
    bool thisFrame(std::int64_t stamp) const;

    std::array<bool, keyCount> held_{};
    std::array<std::int64_t, keyCount> downFrame_{};
    std::array<std::int64_t, keyCount> upFrame_{};
    std::vector<Axis> axes_;
    std::vector<Control> controls_;
    Vector2 pendingDelta_, pendingScroll_, delta_, scroll_;
    std::int64_t deltaFrame_ = -1;
    CursorLockMode lock_ = CursorLockMode::None;
    bool cursorVisible_ = true;
    std::vector<InputEvent> queue_, processing_;
};

} // namespace engine
