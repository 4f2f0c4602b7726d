#pragma once

#include "engine/core/Object.h"
#include "engine/data/LoadContext.h"
#include "engine/input/Key.h"

#include "engine/data/YamlNode.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// What an action is: a button (pressed or not, with an interaction deciding the phases), a
// value of one axis, or a 2D vector. Values report started when they leave zero, performed at
// every change and cancelled when they return to zero.
enum class InputActionKind { Button, Value, Vector2 };

// When a button action reports its phases.
//   Press (the default): started and performed on press, cancelled on release; with
//     `behavior: releaseOnly`: started on press, performed on release.
//   Hold: started on press, performed once held for `duration` seconds, cancelled on release
//     (before or after the hold completed).
//   Tap: started on press, performed on a release within `duration` seconds, cancelled as soon
//     as the press lasts longer.
// Durations are real seconds: a paused game (time scale 0.01) still reads holds and taps.
enum class InputInteractionKind { Press, Hold, Tap };

struct InputInteraction {
    InputInteractionKind kind = InputInteractionKind::Press;
    bool onRelease = false;  // Press only: perform on release
    float duration = 0.0f;   // Hold: seconds to hold; Tap: longest press that still counts
    static constexpr float defaultHoldDuration = 0.4f;
    static constexpr float defaultTapDuration = 0.2f;
};

// Where a binding reads its control.
enum class InputBindingSource {
    Key,         // a key or mouse button: 1 while held
    MouseDelta,  // 2D: the "Mouse X" and "Mouse Y" axes (mouse motion, look areas, set axes)
    MouseScroll, // 2D: the wheel of this frame, (horizontal, "Mouse ScrollWheel")
    Axis,        // one named axis of Input ("Horizontal", a custom axis set by a scenario)
    OnScreen,    // a named on-screen control of the touch interface
    Composite1D, // one axis from two keys: positive minus negative
    Composite2D, // 2D from four keys, diagonals normalised
    Stick,       // 2D: a gamepad stick, the axes "<name> X" and "<name> Y" (the front end sets them)
};

struct InputBinding {
    InputBindingSource source = InputBindingSource::Key;
    Key key = Key::Space;                  // Key
    Key up = Key::W, down = Key::S;        // Composite2D
    Key left = Key::A, right = Key::D;     // Composite2D; Composite1D: negative, positive
    std::string name;                      // Axis and OnScreen: the axis or control name; Stick: the
                                           // axes' common prefix ("Gamepad Left")
    std::string text;                      // as authored, for messages
    // Whether the binding gives a 2D value (MouseDelta, MouseScroll, Composite2D); OnScreen
    // controls give whatever their control sets.
    bool givesVector() const;
};

struct InputActionDefinition {
    std::string name;
    InputActionKind kind = InputActionKind::Button;
    InputInteraction interaction;
    std::vector<InputBinding> bindings;
};

// An input-action asset (assets/input/*.yaml): the actions a player rig reads and the controls
// bound to each. Loaded once and shared; InputRouter components keep the per-player state.
// A control may drive one action only: binding a key (alone or in a composite), a mouse control,
// a stick, an axis or an on-screen control twice is an error naming both places.
//
//   actions:
//     - name: Fire
//       kind: button
//       bindings: [Mouse0, {onScreen: Fire}]
//     - name: Holster
//       kind: button
//       interaction: {type: hold, duration: 0.5}
//       bindings: [H]
//     - name: Move
//       kind: vector2
//       bindings:
//         - {composite: 2d, up: W, down: S, left: A, right: D}
//         - {gamepad: leftStick}
//         - {onScreen: Move}
class InputActionAsset final : public Object {
public:
    // Reads an asset from its YAML; every problem goes to `ctx` with its line and column, and
    // the result is then not to be used.
    static std::shared_ptr<InputActionAsset> read(const YamlNode& root, LoadContext& ctx);

    // The index of the action named `name`, or -1.
    int indexOf(std::string_view name) const;
    const InputActionDefinition* find(std::string_view name) const;

    std::vector<InputActionDefinition> actions;
};

} // namespace engine
