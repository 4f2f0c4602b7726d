/*
 * Turns input bindings into the text of the controls screen. controls() walks an action's bindings
 * in their order, keeps those that belong to the asked device and joins their labels with commas.
 * Key labels come from key(), which tries its fixed names first and otherwise reworks the engine's
 * own key name. Nothing is stored between calls.
 */
#include "game/settings/BindingLabels.h"

#include <cctype>
#include <string_view>

namespace game {

namespace {

using engine::Key;

// "LeftShift" -> "Left Shift"; "Gamepad Right Trigger" stays.
std::string splitWords(std::string_view name) {
    std::string out;
    for (std::size_t i = 0; i < name.size(); ++i) {
        const char c = name[i];
        // A space goes in only where a small letter meets a capital, so "UIScale" stays whole and
        // a capital after a space gets no second one. The casts matter because isupper and islower
        // are undefined for negative char values.
        if (i > 0 && std::isupper(static_cast<unsigned char>(c)) && std::islower(static_cast<unsigned char>(name[i - 1])))
            out += ' ';
        out += c;
    }
    return out;
}

// The arrows' key set reads as one word.
bool isArrows(const engine::InputBinding& b) {
    return b.up == Key::UpArrow && b.down == Key::DownArrow && b.left == Key::LeftArrow && b.right == Key::RightArrow;
}

// "D-pad left / D-pad right" -> "D-pad left / right": a shared first word is written once.
std::string pair(const std::string& a, const std::string& b) {
    const std::size_t space = a.find(' ');
    // The comparison includes the space, so only a whole first word counts. For "D-pad left" and
    // "D-pad right" the space is at 5, the six characters "D-pad " match and "right" is appended.
    // "A" has no space, so "A" and "D" give "A / D".
    if (space != std::string::npos && b.compare(0, space + 1, a, 0, space + 1) == 0) return a + " / " + b.substr(space + 1);
    return a + " / " + b;
}

} // namespace

std::string BindingLabels::part(const engine::BindingSlot& slot) {
    if (slot.part == "up") return "forward";
    if (slot.part == "down") return "back";
    if (slot.part == "negative") return "left";
    if (slot.part == "positive") return "right";
    // Other part names pass through unchanged, and so does the empty one, which
    // ControlsScreen::ask tests for itself.
    return slot.part;
}

std::string BindingLabels::key(Key key) {
    switch (key) {
    case Key::Mouse0: return "Left mouse";
    case Key::Mouse1: return "Right mouse";
    case Key::Mouse2: return "Middle mouse";
    case Key::Mouse3: return "Mouse 4";
    case Key::Mouse4: return "Mouse 5";
    case Key::UpArrow: return "Up";
    case Key::DownArrow: return "Down";
    case Key::LeftArrow: return "Left";
    case Key::RightArrow: return "Right";
    case Key::BackQuote: return "`";
    case Key::Return: return "Enter";
    case Key::GamepadSouth: return "South (A)";
    case Key::GamepadEast: return "East (B)";
    case Key::GamepadWest: return "West (X)";
    case Key::GamepadNorth: return "North (Y)";
    case Key::GamepadLeftShoulder: return "Left shoulder";
    case Key::GamepadRightShoulder: return "Right shoulder";
    case Key::GamepadLeftTrigger: return "Left trigger";
    case Key::GamepadRightTrigger: return "Right trigger";
    case Key::GamepadLeftStickPress: return "Left stick press";
    case Key::GamepadRightStickPress: return "Right stick press";
    case Key::GamepadDpadUp: return "D-pad up";
    case Key::GamepadDpadDown: return "D-pad down";
    case Key::GamepadDpadLeft: return "D-pad left";
    case Key::GamepadDpadRight: return "D-pad right";
    default: break;
    }
    const std::string_view name = engine::keyName(key);
    // "Alpha1" has six characters and becomes "1"; a name of any other length goes on to
    // splitWords().
    if (name.size() == 6 && name.substr(0, 5) == "Alpha") return std::string(name.substr(5));
    return splitWords(name);
}

std::string BindingLabels::action(std::string_view name) { return splitWords(name); }

std::string BindingLabels::controls(const engine::InputActionDefinition& action, engine::BindingDevice device) {
    using Source = engine::InputBindingSource;
    const bool pad = device == engine::BindingDevice::Gamepad;
    std::string out;
    auto add = [&](const std::string& part) { out += (out.empty() ? "" : ", ") + part; };
    for (const engine::InputBinding& b : action.bindings) {
        switch (b.source) {
        case Source::Key:
            if (engine::InputBindings::belongsTo(b.key, device)) add(key(b.key));
            break;
        case Source::Composite2D:
            // The up key alone decides the device for the whole set. Keys are listed up, left,
            // down, right, which gives "W A S D".
            if (engine::InputBindings::belongsTo(b.up, device))
                add(isArrows(b) ? "Arrows" : key(b.up) + " " + key(b.left) + " " + key(b.down) + " " + key(b.right));
            break;
        case Source::Composite1D:
            // A 1D set keeps its negative side in left and its positive side in right.
            if (engine::InputBindings::belongsTo(b.left, device)) add(pair(key(b.left), key(b.right)));
            break;
        case Source::MouseDelta:
            if (!pad) add("Mouse");
            break;
        case Source::MouseScroll:
            if (!pad) add("Wheel");
            break;
        case Source::Stick:
            // "Gamepad Left" -> "Left stick"
            if (pad) add(splitWords(b.name.rfind("Gamepad ", 0) == 0 ? b.name.substr(8) : b.name) + " stick");
            break;
        case Source::Axis:
            // An axis without the "Gamepad " prefix adds nothing to the gamepad's list.
            if (pad && b.name.rfind("Gamepad ", 0) == 0) {
                std::string rest = b.name.substr(8);
                // Starts at 1 to keep the first capital: "Right Trigger" becomes "Right trigger".
                // "Left X" becomes "Left x", which is why the test below uses a small x.
                for (std::size_t i = 1; i < rest.size(); ++i) rest[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(rest[i])));
                // "Left X" is the left stick across
                add(rest == "Left x" ? "Left stick" : rest == "Right x" ? "Right stick" : rest);
            }
            break;
        // On-screen controls are listed for neither device.
        case Source::OnScreen: break;
        }
    }
    return out.empty() ? "-" : out;
}

} // namespace game
